/*
 * Paints the pixmap stretched smoothly over the widget's whole rectangle and repaints on each new
 * pixmap; mouse events pass through to the parent.
 */
#include "TavimoPicture.h"

#include <QPainter>

TavimoPicture::TavimoPicture(QWidget *button) : QWidget(button)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TavimoPicture::setPixmap(const QPixmap &pixmap)
{
    m_pixmap = pixmap;
    update();
}

void TavimoPicture::paintEvent(QPaintEvent *)
{
    if (m_pixmap.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(rect(), m_pixmap);
}

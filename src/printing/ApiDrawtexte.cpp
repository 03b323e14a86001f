#include "ApiDrawtexte.h"

#include <QColor>
#include <QFontMetrics>
#include <QPainter>

ApiDrawtexte::ApiDrawtexte(QPainter &painter) : m_painter(painter) {}

void ApiDrawtexte::DrawTextLeft(const QString &text, int left, int right, int top, int bottom,
                                const QColor &colour)
{
    draw(text, left, right, top, bottom, colour, Qt::AlignLeft);
}

void ApiDrawtexte::DrawTextCentred(const QString &text, int left, int right, int top, int bottom,
                                   const QColor &colour)
{
    draw(text, left, right, top, bottom, colour, Qt::AlignHCenter);
}

void ApiDrawtexte::draw(const QString &text, int left, int right, int top, int bottom,
                        const QColor &colour, int align)
{
    if (right <= left)
        return;
    // The box's height is a line's step; a 12-point line is taller, and cutting the feet
    // of its letters off helps nobody: the clip is the box's width and the font's height.
    const int height =
        qMax(bottom - top, QFontMetrics(m_painter.font(), m_painter.device()).height());
    m_painter.setPen(colour);
    m_painter.drawText(QRect(left, top, right - left, height),
                       align | Qt::AlignTop | Qt::TextSingleLine, text);
}

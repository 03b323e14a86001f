/*
 * A QAction with a fixed key, whose style sets its separator and checkable flags once; setSwatch
 * makes a colour its icon.
 */
#include "CommandItem.h"

#include <QPainter>
#include <QPixmap>

CommandItem::CommandItem(const QString &key, Style style, QObject *parent)
    : QAction(parent), m_key(key), m_style(style)
{
    setObjectName(key);
    setSeparator(style == Style::Separator);
    setCheckable(style == Style::Check || style == Style::Radio);
}

void CommandItem::setSwatch(const QColor &colour)
{
    m_swatch = colour;
    QPixmap box(16, 16);
    box.fill(colour);
    QPainter painter(&box);
    painter.setPen(QColor(128, 128, 128));
    // Drawn on the outer edge of the 16-pixel box.
    painter.drawRect(0, 0, 15, 15);
    painter.end();
    setIcon(QIcon(box));
}

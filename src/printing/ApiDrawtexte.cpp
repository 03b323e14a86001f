#include "ApiDrawtexte.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>

ApiDrawtexte::ApiDrawtexte(QPainter &painter) : m_painter(painter) {}

void ApiDrawtexte::DrawTextLeft(const QString &text, int left, int right, int top, int bottom,
                                const QColor &colour, bool shrinks)
{
    draw(text, left, right, top, bottom, colour, Qt::AlignLeft, shrinks);
}

void ApiDrawtexte::DrawTextCentred(const QString &text, int left, int right, int top, int bottom,
                                   const QColor &colour)
{
    draw(text, left, right, top, bottom, colour, Qt::AlignHCenter, true);
}

void ApiDrawtexte::draw(const QString &padded, int left, int right, int top, int bottom,
                        const QColor &colour, int align, bool shrinks)
{
    if (right <= left)
        return;
    // A text wider than its box never runs into the next one: its font shrinks to fit, down
    // to a smallest size still easy to read, and what is left over then ends with "…".
    const int width = right - left;
    // Blanks that pad a text to its column are no part of what must fit.
    qsizetype end = padded.size();
    while (end > 0 && padded[end - 1] == u' ')
        --end;
    const QString text = padded.first(end);
    const QFont given = m_painter.font();
    QFont font = given;
    const int fullSize = given.pixelSize() > 0 ? given.pixelSize() : 0;
    QFontMetrics metrics(font, m_painter.device());
    if (shrinks && fullSize > 0 && metrics.horizontalAdvance(text) > width) {
        const int smallest = qMax(1, fullSize / 2);
        font.setPixelSize(qMax(smallest, fullSize * width / metrics.horizontalAdvance(text)));
        metrics = QFontMetrics(font, m_painter.device());
    }
    const QString shown = metrics.horizontalAdvance(text) > width
                              ? metrics.elidedText(text, Qt::ElideRight, width)
                              : text;
    // The box's height is a line's step; a 12-point line is taller, and cutting the feet
    // of its letters off helps nobody: the clip is the box's width and the font's height.
    const int height = qMax(bottom - top, metrics.height());
    m_painter.setFont(font);
    m_painter.setPen(colour);
    m_painter.drawText(QRect(left, top, width, height), align | Qt::AlignTop | Qt::TextSingleLine,
                       shown);
    m_painter.setFont(given);
}

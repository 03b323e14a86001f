#pragma once

#include <QString>

class QColor;
class QPainter;

// Single-line text in a box on a printer page: the painter's font as it is, the colour
// given, clipped to the box's width. Boxes are in the painter's coordinates. A text wider
// than its box shrinks to fit, down to half its size (unless told not to), and what is
// still too wide ends with "…".
class ApiDrawtexte
{
public:
    explicit ApiDrawtexte(QPainter &painter);

    void DrawTextLeft(const QString &text, int left, int right, int top, int bottom,
                      const QColor &colour, bool shrinks = true);
    void DrawTextCentred(const QString &text, int left, int right, int top, int bottom,
                         const QColor &colour);

private:
    void draw(const QString &text, int left, int right, int top, int bottom, const QColor &colour,
              int align, bool shrinks);

    QPainter &m_painter;
};

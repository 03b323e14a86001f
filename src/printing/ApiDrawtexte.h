#pragma once

#include <QString>

class QColor;
class QPainter;

// Single-line text in a box on a printer page: the painter's font as it is, the colour
// given, clipped to the box's width. Boxes are in the painter's coordinates.
class ApiDrawtexte
{
public:
    explicit ApiDrawtexte(QPainter &painter);

    void DrawTextLeft(const QString &text, int left, int right, int top, int bottom,
                      const QColor &colour);
    void DrawTextCentred(const QString &text, int left, int right, int top, int bottom,
                         const QColor &colour);

private:
    void draw(const QString &text, int left, int right, int top, int bottom, const QColor &colour,
              int align);

    QPainter &m_painter;
};

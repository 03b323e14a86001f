#pragma once

#include <QColor>
#include <QString>

#include <vector>

// Printed pages as pieces of text in boxes. Coordinates are printer pixels at 600 dots per
// inch, from the top-left corner of the printable area; the painter scales them to the
// device, so that a page looks the same on any printer and in a PDF.
namespace PrintUnits {
inline constexpr int DotsPerInch = 600;
} // namespace PrintUnits

struct TextStyle
{
    int pointSize = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    bool operator==(const TextStyle &) const = default;
};

struct TextBox
{
    enum class Align
    {
        Left,
        Centre
    };

    QString text;
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    QColor colour = Qt::black;
    TextStyle style;
    Align align = Align::Left;
    // A text wider than its box first shrinks, down to half its size, before it is cut
    // with "…"; a table's cell is cut at once, so that its lines keep one size.
    bool shrinks = true;
};

struct PrintPage
{
    std::vector<TextBox> boxes;
};

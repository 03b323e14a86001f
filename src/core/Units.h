#pragma once

#include <QColor>

class QWidget;

// Window positions and sizes are kept in twips (1/1440 inch), as the stored settings are.
namespace Twips {
// Pixels for a length in twips at the logical DPI of the widget's screen (the primary
// screen when the widget is null).
int toPixels(double twips, const QWidget *widget = nullptr);
double fromPixels(int pixels, const QWidget *widget = nullptr);
// A window's place on the screen, at 15 twips a pixel whatever the font's DPI: a larger
// font makes windows larger, it does not move them.
int placeToPixels(double twips);
double placeFromPixels(int pixels);
} // namespace Twips

// Stored colours are 24-bit values with red in the low byte (0xFF0000 is blue).
namespace StoredColour {
QColor toQColor(qint64 value);
qint64 fromQColor(const QColor &colour);
} // namespace StoredColour

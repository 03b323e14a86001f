/*
 * Converts lengths between twips and pixels, and stored colour numbers to and from QColor. Sizes
 * follow the logical DPI of the widget, else of the primary screen, else 96; places use a fixed 15
 * twips a pixel.
 */
#include "Units.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {
constexpr double PlaceTwipsPerPixel = 15.0; // 1440 twips an inch at 96 pixels an inch

double logicalDpi(const QWidget *widget)
{
    if (widget)
        return widget->logicalDpiY();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        return screen->logicalDotsPerInchY();
    return 96.0;
}
} // namespace

int Twips::toPixels(double twips, const QWidget *widget)
{
    // At 96 DPI, 12000 twips give 800 pixels; at 120 DPI, 1000.
    return qRound(twips * logicalDpi(widget) / 1440.0);
}

double Twips::fromPixels(int pixels, const QWidget *widget)
{
    return pixels * 1440.0 / logicalDpi(widget);
}

int Twips::placeToPixels(double twips)
{
    return qRound(twips / PlaceTwipsPerPixel);
}

double Twips::placeFromPixels(int pixels)
{
    return pixels * PlaceTwipsPerPixel;
}

QColor StoredColour::toQColor(qint64 value)
{
    // Bits above the third byte are dropped.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

qint64 StoredColour::fromQColor(const QColor &colour)
{
    return qint64(colour.red()) | (qint64(colour.green()) << 8) | (qint64(colour.blue()) << 16);
}

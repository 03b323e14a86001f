#include "Units.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {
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
    return qRound(twips * logicalDpi(widget) / 1440.0);
}

double Twips::fromPixels(int pixels, const QWidget *widget)
{
    return pixels * 1440.0 / logicalDpi(widget);
}

QColor StoredColour::toQColor(qint64 value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

qint64 StoredColour::fromQColor(const QColor &colour)
{
    return qint64(colour.red()) | (qint64(colour.green()) << 8) | (qint64(colour.blue()) << 16);
}

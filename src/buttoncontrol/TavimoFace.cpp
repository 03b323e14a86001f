/*
 * Draws every look of the button into one RGB32 image, a pixel row at a time. resize() must come
 * before draw(): it sets W and H and remakes the image only when its device size or pixel ratio
 * changes; draw() does nothing while the image is null. draw() picks a look from State (disabled,
 * pressed, or normal with hover or focus) and layers a clear, fill, highlight and border. It
 * always draws the caption last.
 */
#include "TavimoFace.h"

#include <QPainter>
#include <QtMath>

#include <array>
#include <cmath>

namespace {

// Rows and columns are given inclusive at both ends.
void row(QPainter &p, int y, int fromX, int toX, const QColor &colour)
{
    p.fillRect(QRect(fromX, y, toX - fromX + 1, 1), colour);
}

void pixel(QPainter &p, int x, int y, const QColor &colour)
{
    p.fillRect(QRect(x, y, 1, 1), colour);
}

// A stroke of a pen two pixels wide at column x covers columns x - 1 and x.
void twoPixelStroke(QPainter &p, int x, int y, const QColor &colour)
{
    p.fillRect(QRect(x - 1, y, 2, 1), colour);
}

// A stroke of a pen four pixels wide along row y covers rows y - 2 to y + 1.
void fourPixelStroke(QPainter &p, int y, int fromX, int toX, const QColor &colour)
{
    p.fillRect(QRect(fromX, y - 2, toX - fromX + 1, 4), colour);
}

// Steps a gradient colour down by the given amounts.
QColor darker(const QColor &c, int red, int green, int blue)
{
    return QColor(c.red() - red, c.green() - green, c.blue() - blue);
}

// The four corners of the outer frame, each as the pixels (in drawing order) that soften it.
struct CornerPixels
{
    QPoint outer1, inner, outer2, light1, light2;
};

std::array<CornerPixels, 4> cornerPixels(int W, int H)
{
    return {{
        {{0, 1}, {1, 1}, {1, 0}, {1, 2}, {2, 1}},
        {{W - 2, 0}, {W - 2, 1}, {W - 1, 1}, {W - 3, 1}, {W - 2, 2}},
        {{0, H - 2}, {1, H - 2}, {1, H - 1}, {1, H - 3}, {2, H - 2}},
        {{W - 1, H - 2}, {W - 2, H - 2}, {W - 2, H - 1}, {W - 2, H - 3}, {W - 3, H - 2}},
    }};
}

} // namespace

void TavimoFace::resize(QSize size, qreal devicePixelRatio, int logicalDpi)
{
    W = size.width();
    H = size.height();
    // Device size rounds up: a 75 x 23 button at ratio 1.25 gives 94 x 29 device pixels (93.75 and
    // 28.75).
    const QSize device(qCeil(W * devicePixelRatio), qCeil(H * devicePixelRatio));
    if (m_bitmap.size() != device || m_bitmap.devicePixelRatio() != devicePixelRatio) {
        m_bitmap = QImage(device, QImage::Format_RGB32);
        m_bitmap.setDevicePixelRatio(devicePixelRatio);
    }
    // Point sizes of the caption's font give the same pixels as on the button's screen.
    const int dotsPerMeter = qRound(logicalDpi / 0.0254);
    m_bitmap.setDotsPerMeterX(dotsPerMeter);
    m_bitmap.setDotsPerMeterY(dotsPerMeter);
}

void TavimoFace::draw(const State &state)
{
    if (m_bitmap.isNull())
        return;
    QPainter p(&m_bitmap);
    // The disabled look paints the whole client itself, so it needs no clear and draws its own
    // pale frame instead of DessinerBord.
    if (!state.enabled) {
        DessinerInactif(p);
    } else if (state.pressed) {
        clear(p, state);
        DessinerEnfonce(p);
        DessinerBord(p);
    } else {
        clear(p, state);
        DessinerFond(p);
        // Hover takes precedence: a hovered button with focus shows only the hover ring.
        if (state.hover)
            DessinerSurvol(p);
        else if (state.focus)
            DessinerFocus(p);
        DessinerBord(p);
    }
    DessinerTexte(p, state);
}

void TavimoFace::clear(QPainter &p, const State &state)
{
    p.fillRect(QRect(0, 0, W, H), state.background);
}

void TavimoFace::DessinerFond(QPainter &p)
{
    QColor c(255, 255, 253);
    // The fill starts almost white and drops each channel by one per row until blue reaches 229,
    // then holds that colour; the three rows above the bottom edge are then overwritten with fixed
    // base shades.
    for (int y = 3; y <= H - 3; ++y) {
        row(p, y, 0, W - 2, c);
        if (c.blue() >= 230)
            c = darker(c, 1, 1, 1);
    }
    row(p, H - 2, 0, W - 2, QColor(214, 208, 197));
    row(p, H - 3, 0, W - 2, QColor(226, 223, 214));
    row(p, H - 4, 0, W - 2, QColor(236, 235, 230));
}

void TavimoFace::DessinerSurvol(QPainter &p)
{
    row(p, 1, 2, W - 3, QColor(255, 240, 207));
    row(p, 2, 1, W - 2, QColor(253, 216, 137));
    QColor outer(254, 223, 154);
    for (int y = 2; y <= H - 3; ++y) {
        pixel(p, 1, y, outer);
        pixel(p, W - 2, y, outer);
        // The outer ring darkens by (1, 3, 7) per row while blue is at least 49, so the orange
        // deepens downwards and then stays fixed.
        if (outer.blue() >= 49)
            outer = darker(outer, 1, 3, 7);
    }
    QColor inner(252, 210, 121);
    for (int y = 3; y <= H - 3; ++y) {
        pixel(p, 2, y, inner);
        pixel(p, W - 3, y, inner);
        if (inner.blue() >= 57)
            inner = darker(inner, 1, 4, 8);
    }
    row(p, H - 3, 3, W - 2, inner);
    row(p, H - 2, 2, W - 3, QColor(229, 151, 0));
}

void TavimoFace::DessinerFocus(QPainter &p)
{
    row(p, 1, 2, W - 3, QColor(206, 231, 251));
    row(p, 2, 1, W - 2, QColor(188, 212, 246));
    QColor side(186, 211, 246);
    for (int y = 3; y <= H - 4; ++y) {
        // At column 2 the stroke fills columns 1 and 2; at W - 2 it fills W - 3 and W - 2.
        twoPixelStroke(p, 2, y, side);
        twoPixelStroke(p, W - 2, y, side);
        if (side.blue() >= 228)
            side = darker(side, 4, 3, 1);
    }
    row(p, H - 3, 1, W - 3, side);
    const QColor end(77, 125, 193);
    pixel(p, 2, H - 2, end);
    row(p, H - 2, 3, W - 4, QColor(97, 125, 229));
    pixel(p, W - 3, H - 2, end);
}

void TavimoFace::DessinerEnfonce(QPainter &p)
{
    QColor c(239, 238, 231);
    // Bands four rows tall start every fourth row from 3, covering rows 1 to 4, then 5 to 8 and so
    // on; rows 1, 2, H - 3 and H - 2 are then repainted with fixed shades.
    for (int y = 3; y <= H - 2; y += 4) {
        fourPixelStroke(p, y, 0, W - 2, c);
        if (c.blue() >= 218)
            c = darker(c, 1, 1, 1);
    }
    row(p, 1, 0, W - 2, QColor(209, 204, 192));
    row(p, 2, 0, W - 2, QColor(220, 216, 207));
    row(p, H - 3, 0, W - 2, QColor(234, 233, 227));
    row(p, H - 2, 0, W - 2, QColor(242, 241, 238));
}

void TavimoFace::DessinerInactif(QPainter &p)
{
    const QRect client(0, 0, W, H);
    p.fillRect(client, QColor(245, 244, 234));
    const QColor frame(201, 199, 186);
    row(p, 0, 0, W - 1, frame);
    row(p, H - 1, 0, W - 1, frame);
    p.fillRect(QRect(0, 0, 1, H), frame);
    p.fillRect(QRect(W - 1, 0, 1, H), frame);
    const QColor a(216, 213, 199);
    const QColor b(234, 233, 222);
    // At each corner the three outer pixels take the mid tone, and the two pixels just inside them
    // take the lighter tone.
    for (const CornerPixels &corner : cornerPixels(W, H)) {
        pixel(p, corner.outer1.x(), corner.outer1.y(), a);
        pixel(p, corner.inner.x(), corner.inner.y(), a);
        pixel(p, corner.outer2.x(), corner.outer2.y(), a);
        pixel(p, corner.light1.x(), corner.light1.y(), b);
        pixel(p, corner.light2.x(), corner.light2.y(), b);
    }
}

void TavimoFace::DessinerBord(QPainter &p)
{
    const QColor border(0, 60, 116);
    row(p, 0, 0, W - 1, border);
    row(p, H - 1, 0, W - 1, border);
    p.fillRect(QRect(0, 0, 1, H), border);
    p.fillRect(QRect(W - 1, 0, 1, H), border);
    const QColor outer(122, 149, 168);
    const QColor inner(37, 87, 131);
    for (const CornerPixels &corner : cornerPixels(W, H)) {
        pixel(p, corner.outer1.x(), corner.outer1.y(), outer);
        pixel(p, corner.inner.x(), corner.inner.y(), inner);
        pixel(p, corner.outer2.x(), corner.outer2.y(), outer);
    }
}

void TavimoFace::DessinerTexte(QPainter &p, const State &state)
{
    if (!state.enabled)
        p.setPen(QColor(161, 161, 146));
    else
        p.setPen(state.hover ? state.foreHover : state.foreColor);
    p.setFont(state.font);
    const int flags = Qt::TextWordWrap | Qt::TextShowMnemonic;

    // The caption alone sets the height of the block, centred as a whole; the blanks of
    // the indent only push it to the right.
    const int h = p.fontMetrics().boundingRect(QRect(0, 0, W, H), flags, state.caption).height();
    // Halves go to the even neighbour.
    const int top = static_cast<int>(std::nearbyint(H / 2.0 - h / 2.0));
    const int bottom = static_cast<int>(std::nearbyint(H / 2.0 + h / 2.0));
    // For H = 23 and h = 16: top = nearbyint(3.5) = 4 and bottom = nearbyint(19.5) = 20, so the
    // box is 16 rows high from row 4.
    const QRect box(0, top, W, bottom - top);
    // The indent is that many spaces put before the caption, drawn left and top aligned in the
    // box; TextShowMnemonic underlines the access key and shows "&&" as "&".
    p.drawText(box, Qt::AlignLeft | Qt::AlignTop | flags,
               QString(state.textIndent, u' ') + state.caption);
}

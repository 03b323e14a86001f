/*
 * Builds the shared look of the small windows: tool-window flags with a size hooked in twips, a
 * caption with two leading blanks, a sunken label strip named "PP" filled with a vertical
 * gradient, and a framed band named "BBBB" that holds a row of buttons. The Styles table, indexed
 * 0 to 3 as styleIndex returns, is the one source of colours for stylePicture, setStripStyle and
 * setBandStyle. setStripStyle finds the strip by its object name, so it repaints only strips made
 * by addLeftStrip or addStrip. Each strip picture is drawn once at a given size and stretched by
 * the label's scaled contents.
 */
#include "WindowLook.h"

#include "PlainText.h"
#include "Units.h"
#include "WindowGeometry.h"

#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QRadialGradient>

using namespace Qt::StringLiterals;

namespace {
constexpr int StripLeft = 30;
constexpr int StripTop = 30;
constexpr int StripWidth = 375;
// Index into Styles, used both for new strips and in place of an out-of-range band style.
constexpr int DefaultStyle = 1; // "STYLE:Office2003"

// One row of the style table: light and dark are the top and bottom of the strip gradient, band is
// the flat band colour, and key is the stored text that styleIndex matches.
struct StyleColours
{
    const char *key;
    QColor light;
    QColor dark;
    QColor band; // the main window's top band
};

// From light to dark down the strip, in each style's own colours.
const StyleColours Styles[] = {
    {"STYLE:OfficeXP", QColor(240, 240, 240), QColor(192, 192, 192), QColor(192, 192, 192)},
    {"STYLE:Office2003", QColor(221, 236, 254), QColor(129, 169, 226), QColor(170, 199, 239)},
    {"STYLE:Money", QColor(176, 176, 176), QColor(96, 96, 96), QColor(128, 128, 128)},
    {"STYLE:System", QColor(245, 245, 245), QColor(212, 208, 200), QColor(224, 224, 224)},
};
} // namespace

void WindowLook::makeToolWindow(QDialog *window, int widthTwips, int heightTwips, bool onTop)
{
    // CustomizeWindowHint with only the title and close hints leaves out the minimise and maximise
    // buttons.
    Qt::WindowFlags flags =
        Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    if (onTop)
        flags |= Qt::WindowStaysOnTopHint;
    window->setWindowFlags(flags);
    HookFixedSize(window, widthTwips, heightTwips);
}

void WindowLook::setCaption(QWidget *window, const QString &text)
{
    PlainText::setWindowTitle(window, u"  "_s + text);
}

void WindowLook::place(QWidget *child, int left, int top, int width, int height)
{
    // Each of the four values is converted on its own through Twips::toPixels for this child.
    child->setGeometry(Twips::toPixels(left, child), Twips::toPixels(top, child),
                       Twips::toPixels(width, child), Twips::toPixels(height, child));
}

QLabel *WindowLook::addLeftStrip(QWidget *window, int heightTwips)
{
    auto *strip = new QLabel(window);
    strip->setObjectName(u"PP"_s);
    strip->setFrameShape(QFrame::Panel);
    strip->setFrameShadow(QFrame::Sunken);
    strip->setScaledContents(true);
    // The strip is placed first so that the picture below is drawn at the size place has just
    // given it.
    place(strip, StripLeft, StripTop, StripWidth, heightTwips);
    strip->setPixmap(stylePicture(DefaultStyle, strip->size()));
    return strip;
}

QLabel *WindowLook::addStrip(QBoxLayout *row, QWidget *window, int pictureHeight)
{
    auto *strip = new QLabel(window);
    strip->setObjectName(u"PP"_s);
    strip->setFrameShape(QFrame::Panel);
    strip->setFrameShadow(QFrame::Sunken);
    strip->setScaledContents(true);
    strip->setFixedWidth(Twips::toPixels(StripWidth, window));
    // Only the width is fixed here; the layout decides the height, so the picture is drawn
    // pictureHeight pixels tall and stretched by the scaled contents.
    strip->setPixmap(stylePicture(DefaultStyle, QSize(strip->width(), pictureHeight)));
    row->addWidget(strip);
    return strip;
}

QHBoxLayout *WindowLook::addButtonBand(QBoxLayout *column, QWidget *window, int style)
{
    auto *band = new QFrame(window);
    band->setObjectName(u"BBBB"_s);
    band->setFrameShape(QFrame::StyledPanel);
    setBandStyle(band, style);
    auto *buttons = new QHBoxLayout(band);
    // Margins are in pixels, not twips.
    buttons->setContentsMargins(4, 4, 4, 4);
    column->addWidget(band);
    return buttons;
}

int WindowLook::styleIndex(const QString &styleKey)
{
    // Linear, case-sensitive match on the whole key; the first match wins.
    for (int i = 0; i < int(std::size(Styles)); ++i)
        if (styleKey == QLatin1String(Styles[i].key))
            return i;
    return -1;
}

QPixmap WindowLook::stylePicture(int style, const QSize &size)
{
    // expandedTo keeps the pixmap at least 1×1, so an empty size still gives a picture that can be
    // painted.
    QPixmap picture(size.expandedTo(QSize(1, 1)));
    // Out-of-range styles are clamped rather than rejected: -1 draws style 0 and 7 draws style 3.
    const StyleColours &colours = Styles[qBound(0, style, int(std::size(Styles)) - 1)];
    QLinearGradient fall(0, 0, 0, picture.height());
    fall.setColorAt(0, colours.light);
    fall.setColorAt(1, colours.dark);
    QPainter painter(&picture);
    painter.fillRect(picture.rect(), fall);
    // A thin light edge on the left gives the strip some relief.
    painter.setPen(colours.light.lighter(110));
    // A one-pixel line at x 0 runs from the top row to the last row (height − 1).
    painter.drawLine(0, 0, 0, picture.height() - 1);
    return picture;
}

bool WindowLook::setStripStyle(QWidget *window, int style)
{
    // findChild searches all descendants and takes the first QLabel named "PP"; a null window
    // gives false.
    auto *strip = window ? window->findChild<QLabel *>(u"PP"_s) : nullptr;
    if (!strip || style < 0 || style >= int(std::size(Styles)))
        return false;
    strip->setPixmap(stylePicture(style, strip->size()));
    return true;
}

void WindowLook::setBackground(QWidget *window, const QColor &colour, bool withPicture)
{
    QPalette palette = window->palette();
    if (withPicture) {
        QPixmap picture(window->size().expandedTo(QSize(1, 1)));
        picture.fill(colour);
        QPainter painter(&picture);
        // The light is centred on the top-left corner, with a radius equal to the longer side: for
        // 400×300 the radius is 400, so the light fades out towards the far edges.
        QRadialGradient light(QPointF(0, 0), qMax(picture.width(), picture.height()));
        light.setColorAt(0, colour.lighter(112));
        light.setColorAt(1, colour);
        painter.fillRect(picture.rect(), light);
        palette.setBrush(QPalette::Window, QBrush(picture));
    } else {
        palette.setColor(QPalette::Window, colour);
    }
    window->setPalette(palette);
    // Without auto-fill, a child widget does not paint its palette's Window brush, and the colour
    // would not show.
    window->setAutoFillBackground(true);
}

void WindowLook::setBandStyle(QWidget *band, int style)
{
    if (!band)
        return;
    if (style < 0 || style >= int(std::size(Styles)))
        style = DefaultStyle;
    setBackground(band, Styles[style].band, /*withPicture=*/false);
}

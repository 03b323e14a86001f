#pragma once

#include <QColor>
#include <QString>

class QBoxLayout;
class QDialog;
class QHBoxLayout;
class QLabel;
class QPixmap;
class QSize;
class QWidget;

// The look the small windows share (message box, about box, progress window): a fixed
// tool window outside the task bar, a caption of two blanks and a text, and a coloured
// strip "PP" down the left side that carries the picture of the chosen style.
namespace WindowLook {
// Fixed client size in twips (more where the window's layout needs more at the font in
// use), no minimise or maximise button, not in the task bar; onTop
// keeps the window above all others.
void makeToolWindow(QDialog *window, int widthTwips, int heightTwips, bool onTop);
// "  " + text.
void setCaption(QWidget *window, const QString &text);
// Places a child at a rectangle given in twips, as the windows are designed.
void place(QWidget *child, int left, int top, int width, int height);
// The strip "PP" at 30, 30, 375 twips wide, with the default style's picture.
QLabel *addLeftStrip(QWidget *window, int heightTwips);
// The same strip, 375 twips wide, at the start of a window's layout row, its picture drawn
// pictureHeight pixels high and stretched down the row.
QLabel *addStrip(QBoxLayout *row, QWidget *window, int pictureHeight);
// The band "BBBB" at the foot of a window's column, in the style 0 to 3: the returned row
// takes its buttons.
QHBoxLayout *addButtonBand(QBoxLayout *column, QWidget *window, int style);

// The four styles' index from the stored "Style"/"Style" key ("STYLE:OfficeXP" 0,
// "STYLE:Office2003" 1, "STYLE:Money" 2, "STYLE:System" 3); -1 for any other text.
int styleIndex(const QString &styleKey);
// The strip picture of style 0 to 3, drawn at the given size.
QPixmap stylePicture(int style, const QSize &size);
// Gives the window's strip "PP" the picture of the style. A style outside 0 to 3, or a
// window without a strip, is left as it is (false).
bool setStripStyle(QWidget *window, int style);

// A plain background colour, or (withPicture) that colour under a soft light from the top
// left, as the message box has.
void setBackground(QWidget *window, const QColor &colour, bool withPicture);
// Gives a band (a header, a button band, a panel on it) the look of the main window's top
// band in the style 0 to 3; any other style gives the default style's.
void setBandStyle(QWidget *band, int style);
} // namespace WindowLook

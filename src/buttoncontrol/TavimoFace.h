#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

class QPainter;

// The button's persistent bitmap and the routines that draw its five looks into it, line
// by line and pixel by pixel. Coordinates are in the button's pixels; on a high-density
// screen the bitmap has the screen's scale, so each pixel of the drawing stays crisp.
class TavimoFace
{
public:
    // Everything a drawing depends on.
    struct State
    {
        bool enabled = true;
        bool pressed = false;
        bool hover = false;
        bool focus = false;
        QString caption;
        int textIndent = 16; // blanks before the caption
        QFont font;
        QColor foreColor;
        QColor foreHover;
        QColor background; // the window colour, shown where the face is not drawn
    };

    // Makes a bitmap for a button of this size (in pixels) at the device pixel ratio and
    // logical DPI of the button's screen.
    void resize(QSize size, qreal devicePixelRatio, int logicalDpi);
    void draw(const State &state);
    const QImage &bitmap() const { return m_bitmap; }

private:
    void clear(QPainter &p, const State &state);
    void DessinerFond(QPainter &p);
    void DessinerSurvol(QPainter &p);
    void DessinerFocus(QPainter &p);
    void DessinerEnfonce(QPainter &p);
    void DessinerInactif(QPainter &p);
    void DessinerBord(QPainter &p);
    void DessinerTexte(QPainter &p, const State &state);

    QImage m_bitmap;
    int W = 0; // client width
    int H = 0; // client height
};

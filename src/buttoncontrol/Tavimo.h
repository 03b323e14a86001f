#pragma once

#include "TavimoFace.h"
#include "TavimoPropertyStore.h"

#include <QColor>
#include <QPixmap>
#include <QVariant>
#include <QWidget>

#include <array>

class TavimoPicture;

// The push button of every window: a self-drawn face with clipped corners, an optional
// picture on its left and a caption with an access key. Hosts reach it only through the
// names of its properties, signals and invokable methods.
class Tavimo : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool Enabled READ isEnabledProperty WRITE setEnabledProperty)
    Q_PROPERTY(QFont Font READ font WRITE setFontProperty)
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
    Q_PROPERTY(QColor ForeColor READ foreColor WRITE setForeColor)
    Q_PROPERTY(QColor ForeHover READ foreHover WRITE setForeHover)
    Q_PROPERTY(QPixmap Picture READ picture WRITE setPicture)
    // The picture box and the caption's indent keep the number or numeric text given.
    Q_PROPERTY(QVariant XPicture READ xPicture WRITE setXPicture)
    Q_PROPERTY(QVariant YPicture READ yPicture WRITE setYPicture)
    Q_PROPERTY(QVariant WPicture READ wPicture WRITE setWPicture)
    Q_PROPERTY(QVariant HPicture READ hPicture WRITE setHPicture)
    Q_PROPERTY(QVariant XTexte READ xTexte WRITE setXTexte)
    // The lower-case character that clicks the button with Alt, or empty.
    Q_PROPERTY(QString AccessKey READ accessKey)

public:
    explicit Tavimo(QWidget *parent = nullptr);

    // A button just placed on a form: the host's font, the host's name for it, enabled.
    Q_INVOKABLE void initProperties(TavimoPropertyStore *host);
    // Loads every property from the host's store; later changes are reported to it.
    Q_INVOKABLE void readProperties(TavimoPropertyStore *host);
    Q_INVOKABLE void writeProperties(TavimoPropertyStore *store) const;

    bool isEnabledProperty() const { return m_enabled; }
    void setEnabledProperty(bool enabled);
    void setFontProperty(const QFont &font);
    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);
    QColor foreColor() const { return m_foreColor; }
    void setForeColor(const QColor &colour);
    QColor foreHover() const { return m_foreHover; }
    void setForeHover(const QColor &colour);
    QPixmap picture() const { return m_picture; }
    void setPicture(const QPixmap &picture);
    QVariant xPicture() const { return geometryValue(XPicture); }
    void setXPicture(const QVariant &value) { setGeometryValue(XPicture, value); }
    QVariant yPicture() const { return geometryValue(YPicture); }
    void setYPicture(const QVariant &value) { setGeometryValue(YPicture, value); }
    QVariant wPicture() const { return geometryValue(WPicture); }
    void setWPicture(const QVariant &value) { setGeometryValue(WPicture, value); }
    QVariant hPicture() const { return geometryValue(HPicture); }
    void setHPicture(const QVariant &value) { setGeometryValue(HPicture, value); }
    QVariant xTexte() const { return geometryValue(XTexte); }
    void setXTexte(const QVariant &value) { setGeometryValue(XTexte, value); }
    QString accessKey() const { return m_accessKey; }
    // Clicks as the access key does (the press action of accessibility tools); nothing
    // while disabled.
    Q_INVOKABLE void press();

    QSize sizeHint() const override;
    // The caption on one line inside the border: a layout never squeezes the button below it.
    QSize minimumSizeHint() const override;

signals:
    void Click();
    void MouseDown(short Button, short Shift, float X, float Y);
    void MouseMove(short Button, short Shift, float X, float Y);
    void MouseUp(short Button, short Shift, float X, float Y);
    void KeyPress(short KeyAscii);
    void KeyDown(short KeyCode, short Shift);
    void KeyUp(short KeyCode, short Shift);
    void MouseOver();
    void MouseOut();
    // A message for the user (a refused value). When nothing is connected the button
    // shows it itself in an error message box.
    void messageRequested(const QString &text);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    enum GeometryField
    {
        XPicture,
        YPicture,
        WPicture,
        HPicture,
        XTexte,
        GeometryFieldCount
    };

    QVariant geometryValue(GeometryField field) const;
    void setGeometryValue(GeometryField field, const QVariant &value);
    // Stores a numeric value and applies it; refuses anything else. False when refused.
    bool assignGeometry(GeometryField field, const QVariant &value);
    void refuseValue();
    void report(const QString &storageName);

    // 1 asks for the pressed look when the last button was the left one; any other
    // value draws without a press.
    void DessinerEtat(int argument);
    void renderLook(int argument); // into the bitmap only
    void DecouperCoins();
    bool SourisDessus(QPointF position) const;
    void MajToucheAcces();
    void mouseDown(short button, short shift, QPointF position);
    void clickAction();
    void endHover();
    void prepareFace();

    TavimoPropertyStore *m_host = nullptr;
    bool m_enabled = true;
    QString m_caption;
    QColor m_foreColor;
    QColor m_foreHover;
    QPixmap m_picture;
    std::array<QVariant, GeometryFieldCount> m_geometry;
    TavimoPicture *m_pictureBox;
    TavimoFace m_face;

    bool m_hover = false;
    bool m_moveLatch = false;
    bool m_focus = false;
    bool m_doubleClickPress = false; // the second press of a double-click raises no Click
    short m_lastButton = 0;
    short m_lastKey = 0;
    int m_textIndent = 16;
    int m_lastDrawing = 0; // the argument of the look shown, to redraw it at a new scale
    QString m_accessKey;
    int m_shortcutId = 0;
};

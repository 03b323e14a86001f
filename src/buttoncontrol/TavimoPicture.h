#pragma once

#include <QPixmap>
#include <QWidget>

// The button's picture box: the picture scaled to the box, drawn as it is whether the
// button is enabled or not. Clicks on it are the button's.
class TavimoPicture : public QWidget
{
    Q_OBJECT

public:
    explicit TavimoPicture(QWidget *button);

    void setPixmap(const QPixmap &pixmap);
    QPixmap pixmap() const { return m_pixmap; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_pixmap;
};

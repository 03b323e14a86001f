#pragma once

#include <QString>

#include <functional>

class QObject;
class QWidget;

// The push buttons of the printing windows: the image-button control when it loads,
// otherwise a plain button, so that the window stays usable.
namespace WindowButton {
QWidget *create(QWidget *parent, const QString &name, const QString &caption,
                std::function<void()> onClick);
void setCaption(QWidget *button, const QString &caption);
} // namespace WindowButton

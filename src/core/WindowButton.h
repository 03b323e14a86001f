#pragma once

#include <QString>

#include <functional>

class QObject;
class QWidget;

// The push buttons of every window: the image-button control when it loads, otherwise a
// plain button, so that the window stays usable (the start-up says why the control failed).
namespace WindowButton {
QWidget *create(QWidget *parent, const QString &name, const QString &caption,
                std::function<void()> onClick);
void setCaption(QWidget *button, const QString &caption);
// Enables or disables the button as the widget it is and, for the control, as it draws itself.
void setEnabled(QWidget *button, bool enabled);
} // namespace WindowButton

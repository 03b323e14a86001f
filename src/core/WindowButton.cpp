/*
 * Makes a window's push button from the factory's control, or a plain QPushButton when the factory
 * gives none, and routes later caption and enabled changes to whichever kind the widget is, told
 * apart with qobject_cast.
 */
#include "WindowButton.h"

#include "ControlFactory.h"

#include <QPushButton>

namespace WindowButton {

QWidget *create(QWidget *parent, const QString &name, const QString &caption,
                std::function<void()> onClick)
{
    QWidget *button = ControlFactory::createButton(parent);
    if (button) {
        ControlFactory::onClick(button, parent, std::move(onClick));
    } else {
        auto *plain = new QPushButton(parent);
        // Keeps the plain button from becoming a dialog's default button when it takes focus.
        plain->setAutoDefault(false);
        QObject::connect(plain, &QPushButton::clicked, parent, std::move(onClick));
        button = plain;
    }
    button->setObjectName(name);
    setCaption(button, caption);
    return button;
}

void setCaption(QWidget *button, const QString &caption)
{
    if (auto *plain = qobject_cast<QPushButton *>(button))
        plain->setText(caption);
    else
        ControlFactory::setCaption(button, caption);
}

void setEnabled(QWidget *button, bool enabled)
{
    button->setEnabled(enabled);
    if (!qobject_cast<QPushButton *>(button))
        ControlFactory::setButtonEnabled(button, enabled);
}

} // namespace WindowButton

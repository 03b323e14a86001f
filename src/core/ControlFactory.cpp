#include "ControlFactory.h"

#include <QPushButton>

// Until the Tavimo plugin loads, a plain push button stands in.
QWidget *ControlFactory::createButton(QWidget *parent, QString *)
{
    return new QPushButton(parent);
}

void ControlFactory::setCaption(QWidget *button, const QString &caption)
{
    if (auto *push = qobject_cast<QPushButton *>(button))
        push->setText(caption);
}

void ControlFactory::setButtonEnabled(QWidget *button, bool enabled)
{
    button->setEnabled(enabled);
}

void ControlFactory::onClick(QWidget *button, QObject *context, std::function<void()> handler)
{
    if (auto *push = qobject_cast<QPushButton *>(button))
        QObject::connect(push, &QPushButton::clicked, context, [handler] { handler(); });
}

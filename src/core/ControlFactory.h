#pragma once

#include "PhraseText.h"
#include <QString>

#include <functional>

class QObject;
class QWidget;

// Makes the buttons of every window: Tavimo controls found at run time by their
// identifier "Korrin.Tavimo", reached only through property and signal names.
namespace ControlFactory {
// A new button, or nullptr when the control cannot be loaded (then *error says why).
QWidget *createButton(QWidget *parent, PhraseText *error = nullptr);
void setCaption(QWidget *button, const QString &caption);
void setButtonEnabled(QWidget *button, bool enabled);
// Runs handler on every Click of the button; the connection lives as long as context.
void onClick(QWidget *button, QObject *context, std::function<void()> handler);
} // namespace ControlFactory

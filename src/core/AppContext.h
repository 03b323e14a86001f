#pragma once

#include "PhraseTable.h"

#include <QString>

#include <functional>

using namespace Qt::StringLiterals;

// The application title: window captions, the settings' application name and the end of
// the quit question. The trailing blank is part of it.
inline const QString ApplicationTitle = u"Ostrel Ventes "_s;
// The application name under which the running marker lives.
inline const QString RunningMarkerApplication = u"Ostrel"_s;

class Interaction;
class QWidget;

// What is application-wide: the phrases, the interaction seam, the main window as parent.
// Made once at start-up and handed to every window; a test makes a fresh one. Nothing here
// is written by one window for another to read: results travel as return values.
struct AppContext
{
    PhraseTable phrases;

    // Every point where the program waits for a person or the outside world.
    // Not owned; the desktop one at run time, a scripted one in tests.
    Interaction *interaction = nullptr;

    // The main window, once shown: the quit question stores its place and ends with it.
    QWidget *mainWindow = nullptr;
    // Gives a secondary window the chosen style, font and text colour. Set by the main
    // window at start; a window without it keeps Qt's look.
    std::function<void(QWidget *)> DressWindow;
};

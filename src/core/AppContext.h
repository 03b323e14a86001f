#pragma once

#include "PhraseTable.h"

#include <QString>

#include <array>
#include <functional>

using namespace Qt::StringLiterals;

// The application title: window captions, the settings' application name and the end of
// the quit question. The trailing blank is part of it.
inline const QString ApplicationTitle = u"Ostrel Ventes "_s;
// The application name under which the running marker lives.
inline const QString RunningMarkerApplication = u"Ostrel"_s;

// The 40 text slots of a parsed order notification (values, or the start labels found).
// Slot i (0..38) is field i of the review and sale windows and column i + 1 of Ventes;
// slot 39 of the values is the sale's currency code.
using OrderSlots = std::array<QString, 40>;

class Interaction;
class QWidget;

// The values the windows share for the whole run. Made once at start-up and handed to
// every window; a test makes a fresh one.
struct AppContext
{
    PhraseTable phrases;

    // Message box protocol: the mode letter before the box is shown, the answer after.
    QString QuestionCode;
    // The text the message box shows next. A routine may leave a text here without showing
    // the box; a later routine shows the box only when it is not empty (QuestionBox).
    QString QuestionMessage;

    OrderSlots OrderValues;
    OrderSlots OrderLabels;

    // Mailbox reading.
    QString MailCaption;
    bool MailReadInProgress = false;
    bool ImportStopRequested = false;
    QString ImportCaller;

    // Where the licence window's sale comes from: "M" or "C".
    QString LicenceSource;

    // Every point where the program waits for a person or the outside world.
    // Not owned; the desktop one at run time, a scripted one in tests.
    Interaction *interaction = nullptr;

    // The main window, once shown: the quit question stores its place and ends with it.
    QWidget *mainWindow = nullptr;
    // Gives a secondary window the chosen style, font and text colour. Set by the main
    // window at start; a window without it keeps Qt's look.
    std::function<void(QWidget *)> DressWindow;
};

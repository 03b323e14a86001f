#pragma once

#include <QString>

class FrmMain;

// The main window's mail commands: the reading of the inbox and the mail settings.
namespace MailCommands {

// "RURODEDFR" and "RURODEDUS": remembers the layout, reads the inbox in the progress window,
// refills the grid when a sale was saved, and tells the mail client's failure afterwards.
void readInbox(FrmMain &window, const QString &layoutKey);

// "Paramètres de messagerie".
void openSettings(FrmMain &window);

} // namespace MailCommands

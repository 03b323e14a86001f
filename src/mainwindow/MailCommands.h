#pragma once

#include <QString>

class CommandServices;
class CommandTable;

// The main window's mail commands: the reading of the inbox and the mail settings.
namespace MailCommands {

void declare(CommandTable &table, CommandServices &main);

// "RURODEDFR" and "RURODEDUS": remembers the layout, reads the inbox in the progress window,
// refills the grid once when sales were saved, and tells the mail client's failure
// afterwards.
void readInbox(CommandServices &main, const QString &layoutKey);

// "Paramètres de messagerie".
void openSettings(CommandServices &main);

} // namespace MailCommands

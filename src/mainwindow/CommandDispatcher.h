#pragma once

#include "CommandTable.h"

class CommandItem;
class CommandServices;

// The one handler of every command of the menus: finds the picked item's key in the table
// of commands and runs its action. Each feature declares its own keys in its own file
// (DisplayCommands, SalesCommands, MailCommands, …), against the main window's services.
class CommandDispatcher
{
public:
    explicit CommandDispatcher(CommandServices &main);

    void OnCommand(CommandItem &item);
    const CommandTable &table() const { return m_table; }

private:
    CommandServices &m_main;
    CommandTable m_table;
};

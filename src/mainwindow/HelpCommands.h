#pragma once

class CommandServices;
class CommandTable;

// The help pane, the author's address, the about box and the end of the run.
namespace HelpCommands {
void declare(CommandTable &table, CommandServices &main);
} // namespace HelpCommands

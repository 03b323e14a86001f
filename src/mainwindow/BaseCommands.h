#pragma once

class CommandServices;
class CommandTable;

// The products window, the base's file commands and password, and the phrase editor.
namespace BaseCommands {
void declare(CommandTable &table, CommandServices &main);
} // namespace BaseCommands

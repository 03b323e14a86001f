#pragma once

class CommandServices;
class CommandTable;

// Fonts, colours, styles, sizes, panels, sorts, filters and the language of the main
// window.
namespace DisplayCommands {
void declare(CommandTable &table, CommandServices &main);
} // namespace DisplayCommands

#pragma once

class CommandServices;
class CommandTable;

// The sales themselves: search, add, change and delete.
namespace SalesCommands {
void declare(CommandTable &table, CommandServices &main);
} // namespace SalesCommands

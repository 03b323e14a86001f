#pragma once

#include <functional>

class CommandServices;
class CommandTable;
class FrmClients;

// The customers window, the sending of attached files and the licence generator.
namespace CustomerCommands {
// The customers window while "DIVERSCLIENTS" shows it (the commands of its context menus
// act on it); null otherwise.
using OpenCustomers = std::function<FrmClients *()>;

OpenCustomers declare(CommandTable &table, CommandServices &main);
} // namespace CustomerCommands

#pragma once

#include "CustomerCommands.h"

class CommandServices;
class CommandTable;

// Printing: the sales list on paper, in the preview and as a PDF, the envelopes and the
// monthly chart. The envelopes of the customers window print from the window shown.
namespace PrintCommands {
void declare(CommandTable &table, CommandServices &main,
             const CustomerCommands::OpenCustomers &openCustomers);
} // namespace PrintCommands

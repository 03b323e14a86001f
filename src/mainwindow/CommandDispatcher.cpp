#include "CommandDispatcher.h"

#include "BaseCommands.h"
#include "CommandItem.h"
#include "CommandKeys.h"
#include "CommandServices.h"
#include "CustomerCommands.h"
#include "DisplayCommands.h"
#include "HelpCommands.h"
#include "MailCommands.h"
#include "PrintCommands.h"
#include "SalesCommands.h"

CommandDispatcher::CommandDispatcher(CommandServices &main) : m_main(main)
{
    DisplayCommands::declare(m_table, main);
    SalesCommands::declare(m_table, main);
    MailCommands::declare(m_table, main);
    HelpCommands::declare(m_table, main);
    BaseCommands::declare(m_table, main);
    const CustomerCommands::OpenCustomers openCustomers = CustomerCommands::declare(m_table, main);
    PrintCommands::declare(m_table, main, openCustomers);
}

void CommandDispatcher::OnCommand(CommandItem &item)
{
    // The help pane shows for its own command and hides for every other one.
    m_main.showHelp(item.key() == CommandKeys::HelpTopics);
    m_table.run(item);
    // What the command changed in the base shows in the grid once the command is over.
    m_main.showSalesChanges();
}

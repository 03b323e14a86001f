#pragma once

#include "AppContext.h"
#include "CommandTable.h"

#include <QPointer>
#include <QString>

class CommandItem;
class FrmClients;
class FrmMain;
class QDialog;

// The one handler of every command of the menus: finds the picked item's key in the table
// of commands and runs its action. Each subsystem's keys are added in one place below.
class CommandDispatcher
{
public:
    explicit CommandDispatcher(FrmMain &window);

    void OnCommand(CommandItem &item);
    const CommandTable &table() const { return m_table; }

    // Clears the flag, shows the window modally and refills the sales grid when the window
    // set the flag (it changed the database).
    void runThenRefresh(bool AppContext::*changedFlag, QDialog &window);

    // The customers window while "DIVERSCLIENTS" shows it (its context menus' commands act
    // on it); null otherwise.
    FrmClients *openCustomers() const;

private:
    void addDisplayCommands();
    void addSalesCommands();
    void addHelpCommands();
    void addProductCommands();
    void addPrintCommands();
    void addCustomerCommands();

    void chooseFont();
    void storeFontFlag(const CommandItem &item);
    void sortBy(const QString &key);
    void showPanel(const CommandItem &item);
    void filterChannel(const QString &key);
    void setSize(const QString &key);
    void find();
    // "AJOUT" (no sale) or "MODIF" (the selected sale).
    void openSaleForm(qint64 saleNumber);
    void deleteSale();
    void applyStyle(const QString &key);
    void chooseColour(const QString &key);
    void chooseCustomColour();
    void switchLanguage(const CommandItem &item);
    void contactAuthor();

    FrmMain &m_window;
    CommandTable m_table;
    QPointer<FrmClients> m_customers;
};

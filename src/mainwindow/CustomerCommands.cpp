/*
 * Adds commands to the table for the customers window, for sending documents and licences, and for
 * generating licences, from the sales grid or from the open customers window. A shared QPointer
 * holds the customers window only while its modal run lasts; the purchase commands reach the
 * window through it and do nothing at other times. The handlers keep a reference to the services
 * object, so that object must outlive the table.
 */
#include "CustomerCommands.h"

#include "AppContext.h"
#include "CommandKeys.h"
#include "CommandMenus.h"
#include "CommandRegistry.h"
#include "CommandServices.h"
#include "CommandTable.h"
#include "DocumentSending.h"
#include "FrmClients.h"
#include "FrmLicence.h"
#include "Interaction.h"
#include "LicenceValues.h"
#include "MailSender.h"
#include "MailSettings.h"
#include "QuestionBox.h"
#include "SettingsStore.h"
#include "cBugList.h"

#include <QPointer>

#include <memory>

using namespace Qt::StringLiterals;
using namespace CommandKeys;

namespace {

// The customers window's context menus show the main window's command items.
class RegistryMenus : public CommandMenus
{
public:
    // Passes enabling and popups straight to the registry, so the customers window's menus change
    // the main window's shared items.
    explicit RegistryMenus(CommandRegistry &commands) : m_commands(commands) {}
    void setCommandEnabled(const QString &key, bool enabled) override
    {
        m_commands.setEnabled(key, enabled);
    }
    void popup(const QString &barKey, const QPoint &screenPoint) override
    {
        m_commands.popup(barKey, screenPoint);
    }

private:
    CommandRegistry &m_commands;
};

} // namespace

CustomerCommands::OpenCustomers CustomerCommands::declare(CommandTable &table,
                                                          CommandServices &main)
{
    // Shared by the commands: the window while it shows.
    const auto open = std::make_shared<QPointer<FrmClients>>();

    table.add(Customers, [&main, open](CommandItem &) {
        // Lives on this stack frame for the whole modal run, like the window that points to it.
        RegistryMenus menus(main.commands());
        FrmClients window(main.context(), main.settings(), main.database(), &menus,
                          &main.parentWindow());
        // A failed load ends the command before the pointer is set, so no purchase command sees a
        // window that did not load.
        if (!window.load())
            return;
        *open = &window;
        main.context().interaction->runModal(window);
        *open = nullptr;
    });

    // Each sending reads the mail settings as they are now.
    const auto sending = [&main](const std::function<void(DocumentSending &)> &run) {
        MailSender sender(main.context(), MailSettings::load(main.settings()),
                          &main.parentWindow());
        DocumentSending documents(main.context(), main.database(), sender);
        run(documents);
    };
    const auto fileOf = [](const CommandItem &item) {
        // Only the two document keys pick the document file; every other key given here picks the
        // licence file.
        return item.key() == SendDocument || item.key() == SendPurchaseDocument
                   ? SalesDatabase::SaleFile::Document
                   : SalesDatabase::SaleFile::Licence;
    };
    table.add({SendDocument, SendLicence}, [&main, sending, fileOf](CommandItem &item) {
        sending([&](DocumentSending &documents) {
            documents.sendFromGrid(main.salesList(), fileOf(item));
        });
    });
    table.add(SendDocumentToAll, [&main, sending](CommandItem &) {
        sending([&](DocumentSending &documents) { documents.SendDocumentToAll(main.salesList()); });
    });
    table.add({SendPurchaseDocument, SendPurchaseLicence},
              [open, sending, fileOf](CommandItem &item) {
                  // Does nothing unless the customers window is in its modal run.
                  if (FrmClients *customers = *open)
                      sending([&](DocumentSending &documents) {
                          documents.sendFromCustomers(*customers, fileOf(item));
                      });
              });

    table.add(GenerateLicence, [&main](CommandItem &) {
        const cBugList &grid = main.salesList();
        const int row = grid.selectedRow();
        // A sale number of zero or less ends the command before any window is made.
        if (grid.selectedSaleNumber() <= 0)
            return;
        AppContext &ctx = main.context();
        FrmLicence window(ctx, main.settings(), LicenceValues::fromGridRow(grid, row),
                          grid.cellText(row, 4), grid.cellText(row, 6), &main.parentWindow());
        window.setSource(FrmLicence::Source::SalesGrid);
        ctx.interaction->runModal(window);
    });
    table.add(GeneratePurchaseLicence, [&main, open](CommandItem &) {
        // Copied into a QPointer of its own. If the customers window is destroyed during the
        // licence window's run, this pointer turns null and the restore below is skipped.
        QPointer<FrmClients> customers = *open;
        if (!customers || customers->selectedSaleNumber() <= 0)
            return;
        AppContext &ctx = main.context();
        const auto values =
            LicenceValues::fromSale(main.database(), customers->selectedSaleNumber());
        // With no values, the status message is shown in the context's phrases and no window
        // opens.
        if (!values) {
            QuestionBox(ctx).inform(values.status.message.text(ctx.phrases));
            return;
        }
        FrmLicence window(ctx, main.settings(), values.value, customers->selectedCustomerText(),
                          customers->selectedProduct(), &main.parentWindow());
        window.setSource(FrmLicence::Source::Customers);
        // QDialog's own hide would end the customers window's modal run: only the widget
        // is hidden while the licence window is open.
        customers->QWidget::setVisible(false);
        ctx.interaction->runModal(window);
        if (customers)
            customers->QWidget::setVisible(true);
    });

    // The caller gets a function that reads the same shared pointer, which is null whenever no
    // customers window is in its run.
    return [open] { return open->data(); };
}

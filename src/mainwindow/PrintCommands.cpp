#include "PrintCommands.h"

#include "AppContext.h"
#include "CcLients.h"
#include "CommandKeys.h"
#include "CommandServices.h"
#include "CommandTable.h"
#include "FrmClients.h"
#include "FrmEtiquette.h"
#include "FrmStats.h"
#include "Interaction.h"
#include "ItemModelList.h"
#include "SalesGridModel.h"
#include "SalesListPrint.h"
#include "SettingsStore.h"
#include "cBugList.h"

#include <QLineEdit>
#include <QStandardPaths>
#include <QTreeView>

#include <memory>

using namespace Qt::StringLiterals;
using namespace CommandKeys;

void PrintCommands::declare(CommandTable &table, CommandServices &main,
                            const CustomerCommands::OpenCustomers &openCustomers)
{
    // The printer chosen with "PAGESETUP" holds for the rest of the run.
    auto printing = std::make_shared<SalesListPrint>(main.context(), &main.parentWindow());
    // The grid as it stands: a copy of its rows, groups and order, whose texts are read in
    // one pass where the pages are laid out, with the filter that filled it and the sort that
    // grouped it.
    auto withSalesList = [&main](const std::function<void(const SalesListPrint::Source &)> &run) {
        const cBugList &grid = main.salesList();
        const std::shared_ptr<SalesGridModel> copy = grid.model()->copyForReading();
        const PhraseTable &phrases = main.context().phrases;
        const auto rows = [copy, &phrases](QString *error) -> std::unique_ptr<PrintableList> {
            if (const DbStatus read = copy->readEveryText(); !read) {
                *error = read.message.text(phrases);
                return nullptr;
            }
            return std::make_unique<ItemModelList>(copy);
        };
        const SalesFilter filled = grid.lastFilter();
        run({rows, grid.model()->displayRowCount(), filled.month, filled.year, grid.sortKey()});
    };
    table.add(PageSetup, [printing](CommandItem &) { printing->pageSetup(); });
    table.add(Print, [printing, withSalesList](CommandItem &) {
        withSalesList([&](const SalesListPrint::Source &source) { printing->print(source); });
    });
    table.add(PrintPreview, [printing, withSalesList](CommandItem &) {
        withSalesList([&](const SalesListPrint::Source &source) { printing->preview(source); });
    });
    table.add(ExportPdf, [printing, withSalesList](CommandItem &) {
        withSalesList([&](const SalesListPrint::Source &source) {
            printing->exportPdf(
                source, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        });
    });
    table.add(Stats, [&main](CommandItem &) {
        AppContext &ctx = main.context();
        FrmStats stats(ctx, main.settings(), main.database(), main.year(), &main.parentWindow());
        ctx.interaction->runModal(stats);
        // A year chosen in the chart is the main window's next choice: its list shows it.
        main.showYear(stats.year());
    });
    // Envelopes on the run's printer: the selected sale's address, or every customer's.
    table.add(Envelope, [&main, printing](CommandItem &) {
        const qint64 sale = main.salesList().selectedSaleNumber();
        if (sale <= 0)
            return;
        AppContext &ctx = main.context();
        FrmEtiquette envelopes(ctx, main.settings(), main.database(),
                               FrmEtiquette::Mode::OneAddress, &main.parentWindow());
        envelopes.setPrinterChoice(printing->printerChoice());
        if (envelopes.ChargerAdresseVente(sale))
            ctx.interaction->runModal(envelopes);
    });
    // The customer shown in the customers window, from its fields as they stand.
    const auto shownCustomer = [](const FrmClients &customers) {
        const auto field = [&customers](int i) { return customers.Saisie(i)->text().trimmed(); };
        return PostalAddress{
            field(FrmClients::Company),  field(FrmClients::Name),     field(FrmClients::FirstName),
            field(FrmClients::Address1), field(FrmClients::Address2), field(FrmClients::Postcode),
            field(FrmClients::Town),     field(FrmClients::State),    field(FrmClients::Country)};
    };
    table.add(EnvelopeOne, [&main, printing, shownCustomer, openCustomers](CommandItem &) {
        FrmClients *customers = openCustomers();
        if (!customers)
            return;
        AppContext &ctx = main.context();
        FrmEtiquette envelopes(ctx, main.settings(), main.database(),
                               FrmEtiquette::Mode::OneAddress, customers);
        envelopes.setPrinterChoice(printing->printerChoice());
        envelopes.RechargerInfoEtiquette2(shownCustomer(*customers));
        ctx.interaction->runModal(envelopes);
    });
    // One envelope per row of the customers list, in the list's order; the preview shows
    // the customer of the fields, as for one envelope.
    table.add(EnvelopeAll, [&main, printing, shownCustomer, openCustomers](CommandItem &) {
        FrmClients *customers = openCustomers();
        if (!customers)
            return;
        AppContext &ctx = main.context();
        QList<qint64> sales;
        if (const QAbstractItemModel *list = customers->Liste()->model()) {
            for (int row = 0; row < list->rowCount(); ++row)
                sales << list->index(row, 0).data(CcLients::SaleNumberRole).toLongLong();
        }
        FrmEtiquette envelopes(ctx, main.settings(), main.database(),
                               FrmEtiquette::Mode::AllCustomers, customers);
        envelopes.setPrinterChoice(printing->printerChoice());
        envelopes.setCustomerSales(sales);
        envelopes.RechargerInfoEtiquette2(shownCustomer(*customers));
        ctx.interaction->runModal(envelopes);
    });
}

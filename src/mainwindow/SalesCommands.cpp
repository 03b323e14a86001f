#include "SalesCommands.h"

#include "AppContext.h"
#include "CommandKeys.h"
#include "CommandRegistry.h"
#include "CommandServices.h"
#include "CommandTable.h"
#include "FrmRecherche.h"
#include "FrmVente.h"
#include "Interaction.h"
#include "QuestionBox.h"
#include "cBugList.h"

using namespace CommandKeys;

namespace {

void find(CommandServices &main)
{
    AppContext &ctx = main.context();
    FrmRecherche search(ctx, main.settings(), main.salesList(), &main.parentWindow());
    ctx.interaction->runModal(search);
}

// "AJOUT" (no sale) or "MODIF" (the selected sale).
void openSaleForm(CommandServices &main, qint64 saleNumber)
{
    AppContext &ctx = main.context();
    FrmVente form(ctx, main.settings(), main.database(), &main.parentWindow());
    if (saleNumber > 0 && !form.loadSale(saleNumber))
        return;
    ctx.interaction->runModal(form);
    // The modified sale is selected again, wherever the refill put it.
    main.showSalesChanges();
    if (saleNumber > 0)
        main.salesList().selectSale(saleNumber);
}

void deleteSale(CommandServices &main)
{
    AppContext &ctx = main.context();
    cBugList &sales = main.salesList();
    QuestionBox box(ctx);
    // A group row (or no row) names no sale: nothing is asked, deleted or claimed.
    const qint64 number = sales.selectedSaleNumber();
    if (number > 0 && box.ask(ctx.phrases.MessagePhrases[Messages::DeleteSaleQuestion])) {
        const DbStatus deleted = sales.SupprimerVente(number);
        main.showSalesChanges();
        if (deleted)
            box.inform(ctx.phrases.MessagePhrases[Messages::SaleDeleted]);
        else
            box.inform(deleted.message.text(ctx.phrases));
    }
    if (sales.rowCount() <= 1) {
        main.commands().setEnabled(DeleteSale, false);
        main.commands().setEnabled(ModifySale, false);
        main.setStatusText({});
    }
}

} // namespace

void SalesCommands::declare(CommandTable &table, CommandServices &main)
{
    table.add(Find, [&main](CommandItem &) { find(main); });
    table.add(AddSale, [&main](CommandItem &) { openSaleForm(main, 0); });
    // Never on a stale row: the sale is the one selected now, and a group row names none.
    table.add(ModifySale, [&main](CommandItem &) {
        if (const qint64 sale = main.salesList().selectedSaleNumber(); sale > 0)
            openSaleForm(main, sale);
    });
    table.add(DeleteSale, [&main](CommandItem &) { deleteSale(main); });
}

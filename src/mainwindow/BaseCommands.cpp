/*
 * Registers, in the command table, the handlers for the products window, the three base file
 * commands, the phrase editor and the base password window. Each handler builds its window or
 * helper when the command runs and shows the window modally through the context's interaction, so
 * nothing is kept between runs. The handlers hold main by reference, so main must outlive the
 * table.
 */
#include "BaseCommands.h"

#include "AppContext.h"
#include "CommandKeys.h"
#include "CommandServices.h"
#include "CommandTable.h"
#include "DatabaseFileCommands.h"
#include "FrmLangue.h"
#include "FrmMotDePasse.h"
#include "FrmProduits.h"
#include "Interaction.h"
#include "SecretStore.h"

using namespace CommandKeys;

void BaseCommands::declare(CommandTable &table, CommandServices &main)
{
    table.add(Products, [&main](CommandItem &) {
        AppContext &ctx = main.context();
        FrmProduits products(ctx, main.settings(), main.database(), &main.parentWindow());
        // The products window opens only when its data loaded; otherwise the command shows
        // nothing.
        if (products.load())
            ctx.interaction->runModal(products);
    });
    // Each file command gets a fresh DatabaseFileCommands built from main's current database and
    // folder. The lambda holds only main's reference.
    const auto fileCommands = [&main] {
        return DatabaseFileCommands(main.context(), main.database(), main.applicationFolder(),
                                    &main.parentWindow());
    };
    table.add(NewBase, [fileCommands](CommandItem &) { fileCommands().newBase(); });
    table.add(OpenBase, [fileCommands](CommandItem &) { fileCommands().openBase(); });
    table.add(SaveBase, [fileCommands](CommandItem &) { fileCommands().saveBase(); });
    table.add(PhraseEditor, [&main](CommandItem &) {
        AppContext &ctx = main.context();
        FrmLangue editor(ctx, main.settings(), main.applicationFolder(), &main.parentWindow());
        ctx.interaction->runModal(editor);
    });
    table.add(BasePassword, [&main](CommandItem &) {
        AppContext &ctx = main.context();
        // A new keyring handle for each run, given to the window by reference; it lives until the
        // modal window returns.
        SecretStore keyring;
        FrmMotDePasse window(ctx, main.database(), keyring, main.settings(), &main.parentWindow());
        ctx.interaction->runModal(window);
    });
}

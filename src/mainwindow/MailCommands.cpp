#include "MailCommands.h"

#include "AppContext.h"
#include "CommandItem.h"
#include "CommandKeys.h"
#include "CommandServices.h"
#include "CommandTable.h"
#include "FrmMailSettings.h"
#include "FrmPB.h"
#include "Interaction.h"
#include "MailSettings.h"
#include "PasswordKeeper.h"
#include "PhraseTable.h"
#include "QuestionBox.h"
#include "SalesChangeFollower.h"
#include "SettingsStore.h"

#include <QWidget>

void MailCommands::declare(CommandTable &table, CommandServices &main)
{
    using namespace CommandKeys;
    table.add({ImportFrench, ImportEnglish},
              [&main](CommandItem &item) { readInbox(main, item.key()); });
    table.add(MailSettingsWindow, [&main](CommandItem &) { openSettings(main); });
}

void MailCommands::readInbox(CommandServices &main, const QString &layoutKey)
{
    QWidget &window = main.parentWindow();
    AppContext &ctx = main.context();
    SettingsStore &settings = main.settings();
    // Remembered as the seller's last choice; the reading takes it as its own argument.
    settings.set(Settings::OrderMailLayout, layoutKey);

    const MailSettings mail = MailSettings::load(settings);
    PasswordKeeper keeper(ctx);
    const QString passwordKey = MailSettings::passwordKey(mail.imap);
    QString password;
    if (mail.inbox == MailSettings::Inbox::Imap) {
        const std::optional<QString> given =
            keeper.password(passwordKey, mail.imap.user + u'@' + mail.imap.host, &window);
        if (!given)
            return; // the question was cancelled: nothing is read
        password = *given;
    }

    MailStatus status;
    int saved = 0;
    QString summary;
    {
        // The sales saved one by one refill the grid once, when the reading is over.
        const SalesChangeFollower::Hold oneRefill(main.salesChanges());
        FrmPB progress(ctx, settings, main.database(), mail.inboxClient(password), &window,
                       layoutKey);
        progress.show();
        status = progress.Export_messages();
        saved = progress.savedSales();
        summary = progress.summary().text(ctx.phrases);
    }
    // A long reading: the seller may have gone on working in another window meanwhile.
    if (saved > 0 && !window.isActiveWindow())
        ctx.interaction->notify(
            saved == 1 ? ctx.phrases.MessagePhrases[Messages::InboxSavedOne]
                       : ctx.phrases.MessagePhrases[Messages::InboxSavedMany].arg(saved));
    if (status.code == MailStatus::Code::AuthenticationFailed)
        keeper.forget(passwordKey); // asked again next time
    // The reading itself says nothing of a failure: the user learns it here, once it is over,
    // with what the reading did, when it got that far.
    if (!status)
        QuestionBox(ctx).inform(status.message.in(ctx.phrases));
    else
        QuestionBox(ctx).inform(summary);
}

void MailCommands::openSettings(CommandServices &main)
{
    FrmMailSettings settings(main.context(), main.settings(), &main.parentWindow());
    main.context().interaction->runModal(settings);
}

#include "MailCommands.h"

#include "AppContext.h"
#include "FrmMailSettings.h"
#include "FrmMain.h"
#include "FrmPB.h"
#include "Interaction.h"
#include "MailSettings.h"
#include "PasswordKeeper.h"
#include "PhraseTable.h"
#include "QuestionBox.h"
#include "SettingsStore.h"

void MailCommands::readInbox(FrmMain &window, const QString &layoutKey)
{
    AppContext &ctx = window.context();
    SettingsStore &settings = window.settings();
    // Remembered as the seller's last choice; the reading takes it as its own argument.
    settings.set(Settings::OrderMailLayout, layoutKey);
    ctx.SalesImported = false;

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
    {
        FrmPB progress(ctx, settings, window.database(), mail.inboxClient(password), &window,
                       layoutKey);
        progress.show();
        status = progress.Export_messages();
        saved = progress.savedSales();
    }
    if (ctx.SalesImported)
        window.RefreshSalesGrid();
    // A long reading: the seller may have gone on working in another window meanwhile.
    if (saved > 0 && !window.isActiveWindow())
        ctx.interaction->notify(
            saved == 1 ? ctx.phrases.MessagePhrases[Messages::InboxSavedOne]
                       : ctx.phrases.MessagePhrases[Messages::InboxSavedMany].arg(saved));
    if (status.code == MailStatus::Code::AuthenticationFailed)
        keeper.forget(passwordKey); // asked again next time
    // The reading itself says nothing of a failure: the user learns it here, once it is over.
    if (!status)
        QuestionBox(ctx).inform(status.message);
}

void MailCommands::openSettings(FrmMain &window)
{
    FrmMailSettings settings(window.context(), window.settings(), &window);
    window.context().interaction->runModal(settings);
}

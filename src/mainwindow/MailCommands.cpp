#include "MailCommands.h"

#include "AppContext.h"
#include "FrmMailSettings.h"
#include "FrmMain.h"
#include "FrmPB.h"
#include "Interaction.h"
#include "MailSettings.h"
#include "PasswordKeeper.h"
#include "QuestionBox.h"
#include "SettingsStore.h"

void MailCommands::readInbox(FrmMain &window, const QString &layoutKey)
{
    AppContext &ctx = window.context();
    SettingsStore &settings = window.settings();
    settings.setValue(Settings::OrderMailLayout, layoutKey);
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
    {
        FrmPB progress(ctx, settings, window.database(), mail.inboxClient(password), &window);
        progress.show();
        status = progress.Export_messages();
    }
    if (ctx.SalesImported)
        window.RefreshSalesGrid();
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

#include "MailSender.h"

#include "AppContext.h"
#include "FrmCompose.h"
#include "Interaction.h"
#include "MailComposer.h"
#include "PasswordKeeper.h"
#include "SmtpSender.h"

#include <QFileInfo>

MailSender::MailSender(AppContext &ctx, const MailSettings &settings, QWidget *parent)
    : m_ctx(ctx), m_settings(settings), m_parent(parent)
{
}

MailStatus MailSender::send(const OutgoingMail &mail)
{
    if (!QFileInfo(mail.attachmentPath).isFile())
        return MailStatus::failure(MailStatus::Code::NotFound, QString());
    if (m_settings.sending == MailSettings::Sending::Smtp)
        return sendBySmtp(mail);
    const QString command = m_settings.composeCommand.trimmed().isEmpty() ? MailComposer::defaultCommand()
                                                                          : m_settings.composeCommand;
    return MailComposer(command).compose(mail.recipientAddress, mail.subject, mail.attachmentPath,
                                         mail.recipientName);
}

MailStatus MailSender::sendBySmtp(const OutgoingMail &mail)
{
    if (!m_ctx.interaction)
        return MailStatus::failure(MailStatus::Code::NotSignedOn, QStringLiteral("Aucune fen\u00EAtre ne peut s'ouvrir."));
    FrmCompose window(m_ctx, mail, m_parent);
    if (m_ctx.interaction->runModal(window) != QDialog::Accepted)
        return MailStatus::success();
    const OutgoingMail written = window.mail();

    const SmtpAccount &account = m_settings.smtp;
    QString password;
    PasswordKeeper keeper(m_ctx);
    const QString key = MailSettings::passwordKey(account);
    if (!account.user.isEmpty()) {
        const std::optional<QString> given =
            keeper.password(key, QStringLiteral("%1@%2").arg(account.user, account.host), m_parent);
        if (!given)
            return MailStatus::success();
        password = *given;
    }
    const MailStatus status = SmtpSender(account, password).send(written);
    // A refused password is asked again at the next sending.
    if (status.code == MailStatus::Code::AuthenticationFailed)
        keeper.forget(key);
    return status;
}

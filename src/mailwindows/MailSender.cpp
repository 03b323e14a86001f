#include "MailSender.h"

#include "AppContext.h"
#include "FrmCompose.h"
#include "FrmSending.h"
#include "Interaction.h"
#include "MailComposer.h"
#include "PasswordKeeper.h"
#include "SmtpSender.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QHash>
#include <QThread>

using namespace Qt::StringLiterals;

namespace {

// What the user wrote in the compose window for a message that then failed, by the message
// it was made from: sending that message again opens the window with it.
QHash<QString, OutgoingMail> &unsentDrafts()
{
    static QHash<QString, OutgoingMail> drafts;
    return drafts;
}

QString draftKey(const OutgoingMail &mail)
{
    return mail.recipientAddress.trimmed() + u'\n' + mail.subject + u'\n' + mail.attachmentPath;
}

} // namespace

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
    const QString command = m_settings.composeCommand.trimmed().isEmpty()
                                ? MailComposer::defaultCommand()
                                : m_settings.composeCommand;
    return MailComposer(command).compose(mail.recipientAddress, mail.subject, mail.attachmentPath,
                                         mail.recipientName);
}

MailStatus MailSender::sendBySmtp(const OutgoingMail &mail)
{
    if (!m_ctx.interaction)
        return MailStatus::failure(MailStatus::Code::NotSignedOn,
                                   PhraseText::message(Messages::NoWindowOpens));
    // An account that cannot send is said before the user writes anything.
    const SmtpAccount &account = m_settings.smtp;
    if (account.host.trimmed().isEmpty())
        return MailStatus::failure(MailStatus::Code::NotFound,
                                   PhraseText::message(Messages::SmtpNoServerSet));
    if (!OutgoingMail::isAddress(account.fromAddress.trimmed()))
        return MailStatus::failure(
            MailStatus::Code::BadMessage,
            PhraseText::message(Messages::SenderAddressInvalid, {account.fromAddress.trimmed()}));

    const QString key = draftKey(mail);
    FrmCompose window(m_ctx, unsentDrafts().value(key, mail), m_parent);
    if (m_ctx.interaction->runModal(window) != QDialog::Accepted) {
        unsentDrafts().remove(key);
        return MailStatus::success();
    }
    const OutgoingMail written = window.mail();
    const MailStatus status = sendWritten(written);
    if (status.ok())
        unsentDrafts().remove(key);
    else
        unsentDrafts().insert(key, written);
    return status;
}

// The message leaves on a thread of its own while the sending window shows how far it is: the
// windows are repainted, and "Annuler" stops the sending at once.
MailStatus MailSender::sendInTheBackground(const SmtpAccount &account, const QString &password,
                                           const OutgoingMail &written)
{
    SmtpSender sender(account, password);
    FrmSending window(m_ctx, written.recipientAddress.trimmed(), m_parent);
    sender.setProgress([&window](qint64 sent, qint64 total) {
        QMetaObject::invokeMethod(
            &window, [&window, sent, total] { window.showProgress(sent, total); },
            Qt::QueuedConnection);
    });
    QObject::connect(&window, &FrmSending::cancelAsked, &window, [&sender] { sender.cancel(); });
    MailStatus status;
    QEventLoop wait;
    QThread *thread =
        QThread::create([&sender, &status, &written] { status = sender.send(written); });
    QObject::connect(thread, &QThread::finished, &wait, &QEventLoop::quit, Qt::QueuedConnection);
    window.show();
    thread->start();
    wait.exec();
    thread->wait();
    delete thread;
    return status;
}

MailStatus MailSender::sendWritten(const OutgoingMail &written)
{
    const SmtpAccount &account = m_settings.smtp;
    QString password;
    PasswordKeeper keeper(m_ctx);
    const QString key = MailSettings::passwordKey(account);
    if (!account.user.isEmpty()) {
        const std::optional<QString> given =
            keeper.password(key, u"%1@%2"_s.arg(account.user, account.host), m_parent);
        // Cancelled: nothing to show, and what the user wrote is kept.
        if (!given)
            return MailStatus::failure(MailStatus::Code::NotSignedOn, QString());
        password = *given;
    }
    const MailStatus status = sendInTheBackground(account, password, written);
    // A refused password is asked again at the next sending.
    if (status.code == MailStatus::Code::AuthenticationFailed)
        keeper.forget(key);
    return status;
}

#pragma once

#include "MailClient.h"
#include "MailSettings.h"
#include "OutgoingMail.h"

struct AppContext;
class QWidget;

// The one place that sends a prepared message (one recipient, a subject, one attached
// file), the way the mail settings say:
// - the desktop's mail program: the compose command (MailComposer), which shows the
//   message to the user before it leaves;
// - SMTP: Kadrun's compose window (FrmCompose), then the account's server, with the
//   password from the keyring, or asked once (PasswordKeeper). The message leaves on a
//   worker thread while the sending window (FrmSending) shows how far it is; its "Annuler"
//   stops the sending at once (Cancelled, nothing shown).
// Nothing is sent when the attached file does not exist. When sending by SMTP fails, what the
// user wrote is kept for the run: sending the same message again shows it again.
class MailSender
{
public:
    MailSender(AppContext &ctx, const MailSettings &settings, QWidget *parent = nullptr);

    // Ok when the message went out, or when the user cancelled the compose window. A
    // failure's message is for the message box, in French; it is empty when nothing needs
    // showing: the attached file does not exist (code NotFound), or the user cancelled the
    // password question (code NotSignedOn), or the user stopped the sending (Cancelled).
    MailStatus send(const OutgoingMail &mail);

    // True when status is a failure to show the user.
    static bool needsShowing(const MailStatus &status)
    {
        return !status.ok() && !status.message.isEmpty();
    }

private:
    MailStatus sendBySmtp(const OutgoingMail &mail);
    MailStatus sendWritten(const OutgoingMail &written);
    MailStatus sendInTheBackground(const SmtpAccount &account, const QString &password,
                                   const OutgoingMail &written);

    AppContext &m_ctx;
    MailSettings m_settings;
    QWidget *m_parent;
};

#pragma once

#include "OutgoingMail.h"

#include <QDialog>

#include <functional>

struct AppContext;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// Kadrun's own compose window, for sending by SMTP: the recipient's address and the
// subject (both may be corrected), the attached file (shown, never changed) and a text the
// user may add. "Envoyer" accepts the window, only while the address is one; "Annuler"
// and Escape reject it.
class FrmCompose : public QDialog
{
    Q_OBJECT
public:
    FrmCompose(AppContext &ctx, const OutgoingMail &mail, QWidget *parent = nullptr);

    // The message with what the user typed.
    OutgoingMail mail() const;

private:
    QWidget *makeButton(const QString &name, const QString &caption, std::function<void()> onClick);
    void updateSendButton();

    OutgoingMail m_mail;
    QLineEdit *m_address = nullptr;
    QLineEdit *m_subject = nullptr;
    QPlainTextEdit *m_text = nullptr;
    QWidget *m_send = nullptr;
    QWidget *m_cancel = nullptr;
    bool m_plainButtons = false;
};

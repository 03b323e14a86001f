#pragma once

#include "MailClient.h"
#include "Order.h"
#include "SenderCheck.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

// One message or saved text from any source: an inbox, a mailbox file, a mail or text
// dropped on the window, a file named to the tool.
struct IncomingMail
{
    enum class Form
    {
        Guess,   // a message when a header block starts it, else a bare text (a saved file)
        Message, // any header block makes a message (a mailbox's, a dragged mail, an .eml)
        Text,    // a bare text whatever it holds (text dropped on the window)
    };
    QString name;     // how a report names it: the file, or the mailbox and number
    QByteArray bytes; // a whole message, or a saved or dropped text
    Form form = Form::Guess;
    MailStatus status; // a message its source could not read: why

    static IncomingMail of(const QString &name, const QByteArray &bytes, Form form = Form::Guess)
    {
        IncomingMail mail;
        mail.name = name;
        mail.bytes = bytes;
        mail.form = form;
        return mail;
    }
};

// What the import makes of one message, for its caller to decide on.
struct OrderCandidate
{
    QString name;
    std::optional<Order> order; // nothing: not a notification
    PhraseText unreadable;      // why the message could not be read, when it could not
    QString subject;            // the mail's Subject; empty for a bare text
    QString text;               // the text the recogniser read, lines ended by CR LF
    NotificationSender sender;  // From (the signed one), Message-ID, verdict and reason
    std::optional<Sale> stored; // the stored sale it duplicates, once looked for

    bool isOrder() const { return order.has_value(); }
};

// The steps of the import that need no database: decoding, recognition and the sender's
// verdict, in the order the messages come. A price without a currency takes the currency
// of the notification before, as one reading of a mailbox always has. Used by one thread at
// a time; it may live on a reading's worker thread (a key may come from a slow DNS server).
class NotificationReading
{
public:
    // Without a verifier every verdict is Unknown.
    NotificationReading() = default;
    explicit NotificationReading(std::shared_ptr<const DkimVerifier> verifier);

    OrderCandidate read(const IncomingMail &mail);
    void setVerifier(std::shared_ptr<const DkimVerifier> verifier)
    {
        m_verifier = std::move(verifier);
    }

private:
    std::shared_ptr<const DkimVerifier> m_verifier;
    ParsedOrder m_previous; // the last notification recognised
};

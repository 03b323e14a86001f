#pragma once

#include "PhraseTable.h"
#include "PhraseText.h"
#include "SenderCheck.h"

#include <QByteArray>
#include <QString>

// What a mail operation gave: a code that callers and tests branch on, and the message the
// seller reads, as a phrase that the window showing it puts in the seller's language.
struct MailStatus
{
    enum class Code
    {
        Ok,
        NotFound,             // the mailbox file or folder, or the server's name, does not exist
        Unreadable,           // a file that cannot be read, or is not a mailbox
        ConnectionFailed,     // the server cannot be reached, or the connection was cut
        Timeout,              // the server stopped answering
        CertificateUntrusted, // the server's certificate is neither valid nor the accepted one
        AuthenticationFailed, // wrong user name or password
        ServerError,          // the server refused a command
        TooLarge,             // this one message is too big to be read; the others still are
        BadMessage,           // this one message cannot be decoded
        NotSignedOn,          // an operation called out of order
        Cancelled,            // the user stopped the operation: nothing to tell
    };

    Code code = Code::Ok;
    PhraseText message;

    bool ok() const { return code == Code::Ok; }
    explicit operator bool() const { return ok(); }
    static MailStatus success() { return {}; }
    static MailStatus failure(Code code, const PhraseText &why) { return {code, why}; }
};

// One message as the reader needs it.
struct MailText
{
    MailStatus status;
    QString subject;
    QString body;              // plain text, every line ended by CR LF
    NotificationSender sender; // From and Message-ID; the verdict once the signature is checked
    QByteArray raw;            // the message's bytes, for the signature check
};

// The reading side of the mail client: log on, fetch the inbox, count it, give the
// plain-text body of message i, log off. Nothing is thrown: every failure is a status.
// A client is used by one thread at a time (the reading runs on a worker thread); two
// clients may run at once on different threads.
class MailClient
{
public:
    virtual ~MailClient() = default;

    virtual MailStatus signOn() = 0;
    // Builds the set of inbox messages, in the order of their arrival.
    virtual MailStatus fetch() = 0;
    virtual qsizetype messageCount() const = 0;
    // The raw RFC 822 bytes of message index (0 to messageCount() - 1).
    virtual MailStatus rawMessage(qsizetype index, QByteArray &bytes) = 0;
    // How a log or a report names message index: the mailbox and its number or UID.
    virtual QString messageName(qsizetype index) const = 0;
    virtual void signOff() = 0;
    // Called from another thread: the operation under way ends at once (a connection is cut)
    // and every later one fails with Cancelled. A client stays cancelled.
    virtual void cancel() {}

    // The message's subject and body, decoded to plain text with CR LF line breaks.
    MailText messageText(qsizetype index);
};

#pragma once

#include "MailClient.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

// One message to one customer: a subject, the text the user may add and one attached file.
struct OutgoingMail
{
    // Bigger attachments are refused before anything is read into memory: mail servers
    // refuse them long before this anyway.
    static constexpr qint64 MaxAttachmentBytes = 64 * 1024 * 1024;

    QString recipientName;
    QString recipientAddress;
    QString subject;
    QString text; // may be empty: the message then holds the attachment only
    QString attachmentPath;

    // The RFC 5322 message (CR LF line ends) from the address from, dated date: the subject
    // and names encoded as MIME words where they are not ASCII, the attachment in base64
    // with its file name and a type guessed from that name. Fails with NotFound or
    // Unreadable for the attachment, BadMessage for an address that is not one.
    MailStatus buildMessage(const QString &from, QByteArray &message,
                            const QDateTime &date = QDateTime::currentDateTime()) const;

    // A plain address: something@something, without blanks, angle brackets or controls.
    static bool isAddress(const QString &address);
};

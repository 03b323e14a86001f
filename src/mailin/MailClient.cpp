/*
 * Fetches one message's raw bytes through the subclass's rawMessage, then decodes them into the
 * subject, body, sender and Message-ID that a MailText carries.
 */
#include "MailClient.h"

#include "MailDecoder.h"

MailText MailClient::messageText(qsizetype index)
{
    MailText text;
    QByteArray bytes;
    text.status = rawMessage(index, bytes);
    if (!text.status)
        return text;
    const DecodedMail decoded = decodeMail(bytes);
    // A decode failure becomes BadMessage, and the text's other fields stay empty.
    if (!decoded.ok) {
        text.status = MailStatus::failure(MailStatus::Code::BadMessage, decoded.error);
        return text;
    }
    text.subject = decoded.subject;
    text.body = decoded.body;
    text.sender.from = decoded.from;
    text.sender.messageId = decoded.messageId;
    text.raw = bytes;
    return text;
}

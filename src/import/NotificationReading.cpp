/*
 * Turns one incoming mail into an import candidate: decodes it, recognises an order in its body,
 * and for a recognised order has the sender checked on the same bytes.
 */
#include "NotificationReading.h"

#include "MailDecoder.h"

NotificationReading::NotificationReading(std::shared_ptr<const DkimVerifier> verifier)
    : m_verifier(std::move(verifier))
{
}

OrderCandidate NotificationReading::read(const IncomingMail &mail)
{
    OrderCandidate candidate;
    candidate.name = mail.name;
    // A mail that could not be fetched gives a candidate with only its name and the reason.
    if (!mail.status) {
        candidate.unreadable = mail.status.message;
        return candidate;
    }
    const bool bareText = mail.form == IncomingMail::Form::Text;
    const DecodedMail decoded =
        bareText ? decodeText(mail.bytes)
                 : decodeMail(mail.bytes, mail.form == IncomingMail::Form::Message);
    if (!decoded.ok) {
        candidate.unreadable = decoded.error;
        return candidate;
    }
    candidate.subject = decoded.subject;
    candidate.text = decoded.body;
    candidate.sender.from = decoded.from;
    candidate.sender.messageId = decoded.messageId;

    // The last recognised order is passed to each recognition, so the order in which mails are
    // read matters.
    std::optional<ParsedOrder> parsed = OrderMailParser::recognize(decoded.body, m_previous);
    if (!parsed)
        return candidate; // other mail needs no verdict
    m_previous = *parsed;
    candidate.order = Order(*parsed);
    // Only notifications are checked; the same bytes that were decoded.
    if (m_verifier)
        candidate.sender.take(bareText ? m_verifier->verifyBareText()
                                       : m_verifier->verify(mail.bytes));
    return candidate;
}

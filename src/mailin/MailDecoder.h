#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

#include "PhraseText.h"

// One e-mail turned into the text the order recogniser reads.
struct DecodedMail
{
    bool ok = false;
    QString subject;     // the Subject header, encoded words decoded; empty when there is none
    QString from;        // the From address (no display name), the last From header's when there
                         // are several, as a signature covers it; empty when there is none
    int fromHeaders = 0; // how many From headers the message has
    QString messageId;   // the Message-ID without its angle brackets; empty when there is none
    QString body;        // the message's text, every line ended by CR LF
    PhraseText error;    // why the message could not be read, when !ok
};

// Decodes one raw RFC 822 message: transfer encodings (quoted-printable, base64), any
// charset to Unicode, the text/plain part or else the HTML part turned into text, looked
// for through nested multiparts (an attached message is used only when nothing else has
// text). Bytes without a header block are taken as a bare body (UTF-8, else Windows-1252),
// as a notification saved from a mail program's window often is; with asMessage, any header
// block GMime reads makes a message (an .eml file). Broken input gives an error or a
// best-effort text. Safe to call from any thread.
DecodedMail decodeMail(const QByteArray &message, bool asMessage = false);

// Bytes taken as a bare text whatever they hold (a text dropped on the window): UTF-8, else
// Windows-1252, lines ended by CR LF; an error for bytes with a NUL.
DecodedMail decodeText(const QByteArray &bytes);

// True when the bytes start with a header block, read as a mail program reads it (GMime: a
// blank before a colon or another odd line does not end it), that holds at least one usual
// mail header (From, To, Subject, Date, Message-ID, MIME-Version, Content-Type, Received,
// DKIM-Signature, ...). A notification's bare text has none.
bool looksLikeMailMessage(const QByteArray &bytes);

// The From headers of a message: how many, and the address of the last one (the one a
// signature covers). Nothing when the bytes have no header block.
struct FromHeaders
{
    int count = 0;
    QString last;
};
std::optional<FromHeaders> fromHeaders(const QByteArray &message);

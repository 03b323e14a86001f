#pragma once

#include <QByteArray>
#include <QString>

#include "PhraseText.h"

// One e-mail turned into the text the order recogniser reads.
struct DecodedMail
{
    bool ok = false;
    QString subject;   // the Subject header, encoded words decoded; empty when there is none
    QString from;      // the first From address (no display name); empty when there is none
    QString messageId; // the Message-ID without its angle brackets; empty when there is none
    QString body;      // the message's text, every line ended by CR LF
    PhraseText error;  // why the message could not be read, when !ok
};

// Decodes one raw RFC 822 message: transfer encodings (quoted-printable, base64), any
// charset to Unicode, the text/plain part or else the HTML part turned into text, looked
// for through nested multiparts (an attached message is used only when nothing else has
// text). Bytes that do not start with a header are taken as a bare body (UTF-8, else
// Windows-1252), as a notification saved from a mail program's window often is.
// Broken input gives an error or a best-effort text. Safe to call from any thread.
DecodedMail decodeMail(const QByteArray &message);

// True when the bytes start with a header block that holds at least one usual mail header
// (From, To, Subject, Date, Message-ID, MIME-Version, Content-Type, Received, ...).
bool looksLikeMailMessage(const QByteArray &bytes);

#pragma once

#include "PhraseText.h"
#include "SenderCheck.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>

class QMimeData;

// What the main window takes from data dropped on it.
struct DroppedMail
{
    bool hasText = false;
    QString text;              // the e-mail's text for the recogniser, lines ended by CR LF
    QString caption;           // the reviews' new title; empty keeps the previous one
    PhraseText error;          // why a dropped file or message could not be read
    NotificationSender sender; // From and Message-ID of a dropped message; no verdict yet
    QByteArray raw;            // a dropped message's bytes, for the signature check
};

// The largest e-mail file read from a drop; anything bigger is no notification.
constexpr qint64 MaxDroppedMailBytes = 64 * 1024 * 1024;

// Reads, in this order of preference, a message dragged out of a mail program
// (message/rfc822), the first dropped .eml file, or plain text. A decoded message's caption
// is its Subject; plain text's caption comes from subjectCaption().
DroppedMail readDroppedMail(const QMimeData &data);

// True for data readDroppedMail can use: plain text, message/rfc822, or a local .eml file.
bool canAcceptDrop(const QMimeData &data);

// The subject of a mail's text as a mail program shows it: between "Objet:" (one character
// after it) and the first "Date"; without "Objet:", between "Subject:" and the first
// "Ruroded!]", that ending kept. Blanks trimmed and line breaks deleted. Nothing when a
// marker is missing or the end comes before the start.
std::optional<QString> subjectCaption(QStringView text);

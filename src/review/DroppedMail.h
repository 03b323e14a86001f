#pragma once

#include "NotificationReading.h"
#include "PhraseText.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>

class QMimeData;

// What the main window takes from data dropped on it: a message or a text for the import.
struct DroppedMail
{
    bool hasText = false;
    IncomingMail mail;
    PhraseText error; // why a dropped file could not be read
};

// The largest e-mail file read from a drop; anything bigger is no notification.
constexpr qint64 MaxDroppedMailBytes = 64 * 1024 * 1024;

// Reads, in this order of preference, a message dragged out of a mail program
// (message/rfc822), the first dropped .eml file, or plain text (a bare text, whatever it
// holds: nothing in it can be checked).
DroppedMail readDroppedMail(const QMimeData &data);

// The reviews' new title for a dropped mail: a message's Subject, or for a text the caption
// subjectCaption() finds in it; empty keeps the previous one.
QString droppedCaption(const OrderCandidate &candidate);

// True for data readDroppedMail can use: plain text, message/rfc822, or a local .eml file.
bool canAcceptDrop(const QMimeData &data);

// The subject of a mail's text as a mail program shows it: between "Objet:" (one character
// after it) and the first "Date"; without "Objet:", between "Subject:" and the first
// "Ruroded!]", that ending kept. Blanks trimmed and line breaks deleted. Nothing when a
// marker is missing or the end comes before the start.
std::optional<QString> subjectCaption(QStringView text);

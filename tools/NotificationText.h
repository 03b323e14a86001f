#pragma once

#include <QByteArray>
#include <QString>

// The text of a notification saved to a file, in the form the recogniser reads, with every
// line ended by CR LF whatever the file used. A raw e-mail (bytes that start with mail
// headers) is decoded as the mailbox readers decode it: its text part, transfer encoding
// and charset undone. Anything else is the notification's text itself: UTF-8, or
// Windows-1252 when the bytes are not valid UTF-8.
QString notificationText(const QByteArray &bytes);

// The same, with a file name ending in ".eml" (any case) decoding the bytes as an e-mail
// even when they carry no headers.
QString notificationText(const QByteArray &bytes, const QString &fileName);

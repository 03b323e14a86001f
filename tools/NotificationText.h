#pragma once

#include <QByteArray>
#include <QString>

// The text of a notification saved to a file, in the form the recogniser reads: decoded
// from UTF-8, or from Windows-1252 when the bytes are not valid UTF-8, and with every line
// ended by CR LF whatever the file used.
QString notificationText(const QByteArray &bytes);

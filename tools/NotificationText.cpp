#include "NotificationText.h"

#include "PhraseFile.h"

QString notificationText(const QByteArray &bytes)
{
    // The phrase files follow the same rule: byte-order mark, else UTF-8, else Windows-1252.
    QString text = PhraseFile::decode(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

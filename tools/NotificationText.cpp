#include "NotificationText.h"

#include "MailDecoder.h"
#include "PhraseFile.h"

using namespace Qt::StringLiterals;

namespace {

QString savedText(const QByteArray &bytes)
{
    // The phrase files follow the same rule: byte-order mark, else UTF-8, else Windows-1252.
    QString text = PhraseFile::decode(bytes);
    text.replace(u"\r\n"_s, u"\n"_s);
    text.replace(u'\r', u'\n');
    text.replace(u'\n', u"\r\n"_s);
    return text;
}

// A message that cannot be decoded (no text part, damaged) is still read as saved text,
// so that the recogniser has the last word.
QString decodedOrSaved(const QByteArray &bytes)
{
    const DecodedMail mail = decodeMail(bytes);
    return mail.ok ? mail.body : savedText(bytes);
}

} // namespace

QString notificationText(const QByteArray &bytes)
{
    return looksLikeMailMessage(bytes) ? decodedOrSaved(bytes) : savedText(bytes);
}

QString notificationText(const QByteArray &bytes, const QString &fileName)
{
    if (fileName.endsWith(u".eml"_s, Qt::CaseInsensitive))
        return decodedOrSaved(bytes);
    return notificationText(bytes);
}

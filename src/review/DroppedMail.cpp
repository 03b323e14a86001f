#include "DroppedMail.h"
#include "PhraseTable.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

const QString MessageFormat = u"message/rfc822"_s;

// The first local file whose name ends in .eml, whatever its case.
std::optional<QString> droppedEmlFile(const QMimeData &data)
{
    if (!data.hasUrls())
        return std::nullopt;
    for (const QUrl &url : data.urls()) {
        if (url.isLocalFile() && url.toLocalFile().endsWith(u".eml"_s, Qt::CaseInsensitive))
            return url.toLocalFile();
    }
    return std::nullopt;
}

// Plain text of its own: QMimeData also calls a list of dropped files text.
bool hasPlainText(const QMimeData &data)
{
    return data.hasFormat(u"text/plain"_s) || (data.hasText() && !data.hasUrls());
}

DroppedMail dropped(const QString &name, const QByteArray &bytes, IncomingMail::Form form)
{
    DroppedMail mail;
    // An empty message is read all the same, to be told as such.
    mail.hasText = form != IncomingMail::Form::Text || !bytes.isEmpty();
    mail.mail.name = name;
    mail.mail.bytes = bytes;
    mail.mail.form = form;
    return mail;
}

DroppedMail fromFile(const QString &path)
{
    DroppedMail mail;
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        mail.error = PhraseText::message(Messages::FileNotRead, {name, file.errorString()});
        return mail;
    }
    if (file.size() > MaxDroppedMailBytes) {
        mail.error = PhraseText::message(Messages::FileTooLargeForMail,
                                         {name, MaxDroppedMailBytes / (1024 * 1024)});
        return mail;
    }
    // One byte more than allowed tells a file that grew since its size was read.
    const QByteArray bytes = file.read(MaxDroppedMailBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        mail.error = PhraseText::message(Messages::FileNotRead, {name, file.errorString()});
        return mail;
    }
    if (bytes.size() > MaxDroppedMailBytes) {
        mail.error = PhraseText::message(Messages::FileTooLargeForMail,
                                         {name, MaxDroppedMailBytes / (1024 * 1024)});
        return mail;
    }
    return dropped(name, bytes, IncomingMail::Form::Message);
}

// The text between two positions, blanks trimmed and every line break deleted.
QString captionBetween(QStringView text, qsizetype start, qsizetype end)
{
    QString caption = text.sliced(start, end - start).toString();
    caption.remove(u'\r');
    caption.remove(u'\n');
    qsizetype first = 0;
    qsizetype last = caption.size();
    while (first < last && caption[first] == u' ')
        ++first;
    while (last > first && caption[last - 1] == u' ')
        --last;
    return caption.sliced(first, last - first);
}

} // namespace

std::optional<QString> subjectCaption(QStringView text)
{
    const QString english = u"Ruroded!]"_s;
    qsizetype start = -1;
    qsizetype end = -1;
    bool french = true;
    if (const qsizetype objet = text.indexOf(u"Objet:"); objet >= 0) {
        start = objet + 6 + 1;
        end = text.indexOf(u"Date");
    } else if (const qsizetype subject = text.indexOf(u"Subject:"); subject >= 0) {
        french = false;
        start = subject + 8 + 1;
        end = text.indexOf(english);
    }
    // A missing marker, or an end before the start (a "Date" header line above the
    // "Objet:" line), leaves the previous caption.
    if (start < 0 || end < 0 || end < start)
        return std::nullopt;
    const QString caption = captionBetween(text, start, end);
    return french ? caption : caption + english;
}

DroppedMail readDroppedMail(const QMimeData &data)
{
    if (data.hasFormat(MessageFormat))
        return dropped({}, data.data(MessageFormat), IncomingMail::Form::Message);
    if (const auto file = droppedEmlFile(data))
        return fromFile(*file);
    if (!hasPlainText(data))
        return {};
    return dropped({}, data.text().toUtf8(), IncomingMail::Form::Text);
}

QString droppedCaption(const OrderCandidate &candidate)
{
    if (!candidate.subject.isEmpty())
        return candidate.subject;
    return subjectCaption(candidate.text).value_or(QString());
}

bool canAcceptDrop(const QMimeData &data)
{
    return data.hasFormat(MessageFormat) || droppedEmlFile(data) || hasPlainText(data);
}

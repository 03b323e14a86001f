// GLib's headers use the identifier "signals", which Qt's keywords would turn into a macro.
#define QT_NO_KEYWORDS

#include "LocalMailbox.h"

#include "MailDecoder.h"
#include "MailLimits.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <gmime/gmime.h>

#include <fcntl.h>

#include <algorithm>
#include <mutex>

using namespace Qt::StringLiterals;

namespace {

using Code = MailStatus::Code;

// GMime is started once for the whole program, by the decoder, which does it under a lock.
void startGMime()
{
    static std::once_flag once;
    std::call_once(once, [] { decodeMail("From: kadrun\r\n\r\n."_ba); });
}

// mboxrd writers quote a body line "From ..." as ">From ...", and a quoted one once more;
// one ">" comes off each such line to give the message back as it was sent.
QByteArray unquoteFromLines(QByteArray bytes)
{
    static const QRegularExpression quoted(u"(?m)^>(>*From )"_s);
    if (!bytes.contains(">From "))
        return bytes;
    const QString latin = QString::fromLatin1(bytes);
    return QString(latin).replace(quoted, u"\\1"_s).toLatin1();
}

// The delivery time a Maildir file name starts with ("1700000000.M1P2.host:2,S"), or, for a
// name written some other way, the file's own time.
qint64 deliveryTime(const QFileInfo &file)
{
    const QString name = file.fileName();
    qsizetype digits = 0;
    while (digits < name.size() && name[digits].isDigit())
        ++digits;
    bool ok = false;
    const qint64 seconds = name.left(digits).toLongLong(&ok);
    return ok ? seconds : file.lastModified().toSecsSinceEpoch();
}

} // namespace

LocalMailbox::LocalMailbox(const QString &path)
    : LocalMailbox(path, QFileInfo(path).isDir() ? Format::Maildir : Format::Mbox)
{
}

LocalMailbox::LocalMailbox(const QString &path, Format format) : m_path(path), m_format(format) {}

MailStatus LocalMailbox::signOn()
{
    signOff();
    if (m_path.isEmpty())
        return MailStatus::failure(
            Code::NotFound,
            u"Aucune bo\u00EEte aux lettres n'est choisie ni trouv\u00E9e sur cet "
            u"ordinateur : choisissez-la dans les param\u00E8tres de messagerie."_s);
    const QFileInfo info(m_path);
    if (!info.exists())
        return MailStatus::failure(Code::NotFound,
                                   u"La bo\u00EEte aux lettres %1 n'existe pas."_s.arg(m_path));
    if (m_format == Format::Maildir) {
        if (!info.isDir() || !(QDir(m_path).exists(u"cur"_s) || QDir(m_path).exists(u"new"_s)))
            return MailStatus::failure(
                Code::Unreadable,
                u"%1 n'est pas un dossier Maildir (il n'a ni \u00AB cur \u00BB ni \u00AB new \u00BB)."_s
                    .arg(m_path));
    } else {
        if (info.isDir())
            return MailStatus::failure(Code::Unreadable,
                                       u"%1 est un dossier, pas un fichier mbox."_s.arg(m_path));
        m_file.setFileName(m_path);
        if (!m_file.open(QIODevice::ReadOnly))
            return MailStatus::failure(Code::Unreadable,
                                       u"Impossible de lire la bo\u00EEte aux "
                                       "lettres %1 : %2"_s.arg(m_path, m_file.errorString()));
    }
    m_signedOn = true;
    return MailStatus::success();
}

MailStatus LocalMailbox::fetch()
{
    m_spans.clear();
    m_files.clear();
    if (!m_signedOn)
        return MailStatus::failure(Code::NotSignedOn,
                                   u"La bo\u00EEte aux lettres n'est pas ouverte."_s);
    return m_format == Format::Mbox ? indexMbox() : listMaildir();
}

// GMime's parser walks the mbox as a stream and splits it at its "From " lines; only the
// place of each message is kept. It reads its own descriptor, not the QFile's.
MailStatus LocalMailbox::indexMbox()
{
    startGMime();
    const QByteArray name = QFile::encodeName(m_path);
    GError *error = nullptr;
    GMimeStream *stream = g_mime_stream_fs_open(name.constData(), O_RDONLY, 0, &error);
    if (!stream) {
        const QString why = error ? QString::fromUtf8(error->message) : QString();
        g_clear_error(&error);
        return MailStatus::failure(
            Code::Unreadable,
            u"Impossible de lire la bo\u00EEte aux lettres %1 : %2"_s.arg(m_path, why));
    }
    GMimeParser *parser = g_mime_parser_new_with_stream(stream);
    g_mime_parser_set_format(parser, GMIME_FORMAT_MBOX);
    g_mime_parser_set_persist_stream(parser, TRUE); // bodies stay in the file, not in memory
    MailStatus status;
    while (!g_mime_parser_eos(parser)) {
        GMimeMessage *message = g_mime_parser_construct_message(parser, nullptr);
        if (!message) {
            // Nothing at all: the file does not start with a "From " line.
            if (m_spans.empty() && m_file.size() > 0)
                status = MailStatus::failure(
                    Code::Unreadable,
                    u"%1 n'est pas une bo\u00EEte aux lettres mbox (elle ne commence pas par "
                    "une ligne \u00AB From \u00BB)."_s.arg(m_path));
            break;
        }
        m_spans.push_back({g_mime_parser_get_headers_begin(parser), g_mime_parser_tell(parser)});
        g_object_unref(message);
    }
    g_object_unref(parser);
    g_object_unref(stream);
    if (!status)
        m_spans.clear();
    return status;
}

MailStatus LocalMailbox::listMaildir()
{
    QFileInfoList files;
    for (const char *sub : {"new", "cur"}) {
        const QDir dir(m_path + u'/' + QLatin1StringView(sub));
        files += dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden);
    }
    // Hidden files are listed for names that start with a dot; a mail program's own
    // index files there are not messages.
    files.removeIf([](const QFileInfo &file) { return file.fileName().startsWith(u'.'); });
    struct Delivered
    {
        qint64 time;
        QString name;
        QString path;
    };
    std::vector<Delivered> ordered;
    ordered.reserve(size_t(files.size()));
    for (const QFileInfo &file : files)
        ordered.push_back({deliveryTime(file), file.fileName(), file.filePath()});
    std::sort(ordered.begin(), ordered.end(), [](const Delivered &a, const Delivered &b) {
        return a.time != b.time ? a.time < b.time : a.name < b.name;
    });
    for (const Delivered &entry : ordered)
        m_files << entry.path;
    return MailStatus::success();
}

qsizetype LocalMailbox::messageCount() const
{
    return m_format == Format::Mbox ? qsizetype(m_spans.size()) : m_files.size();
}

MailStatus LocalMailbox::rawMessage(qsizetype index, QByteArray &bytes)
{
    bytes.clear();
    if (index < 0 || index >= messageCount())
        return MailStatus::failure(
            Code::NotSignedOn,
            u"Le message %1 n'existe pas dans la bo\u00EEte aux lettres."_s.arg(index + 1));
    const QString name = messageName(index);
    const auto tooLarge = [&](qint64 size) {
        return MailStatus::failure(
            Code::TooLarge,
            u"Le message %1 est trop volumineux (%2 Mo) : il est pass\u00E9."_s.arg(name).arg(
                size / (1024 * 1024)));
    };
    if (m_format == Format::Mbox) {
        const Span span = m_spans[size_t(index)];
        const qint64 size = span.end - span.begin;
        if (size > MaxMessageBytes)
            return tooLarge(size);
        if (!m_file.seek(span.begin) || (bytes = m_file.read(size)).size() != size) {
            bytes.clear();
            return MailStatus::failure(
                Code::Unreadable,
                u"Impossible de lire le message %1 : %2"_s.arg(name, m_file.errorString()));
        }
        // The blank line before the next "From " line is the mbox's, not the message's.
        if (bytes.endsWith("\r\n\r\n"))
            bytes.chop(2);
        else if (bytes.endsWith("\n\n"))
            bytes.chop(1);
        bytes = unquoteFromLines(std::move(bytes));
        return MailStatus::success();
    }
    QFile file(m_files[index]);
    if (!file.open(QIODevice::ReadOnly))
        return MailStatus::failure(Code::Unreadable, u"Impossible de lire le message %1 : %2"_s.arg(
                                                         name, file.errorString()));
    const qint64 size = file.size();
    if (size > MaxMessageBytes)
        return tooLarge(size);
    // Read by the size known: a read of the largest size allowed would reserve all of it.
    bytes = file.read(size);
    if (file.error() != QFileDevice::NoError) {
        bytes.clear();
        return MailStatus::failure(Code::Unreadable, u"Impossible de lire le message %1 : %2"_s.arg(
                                                         name, file.errorString()));
    }
    return MailStatus::success();
}

QString LocalMailbox::messageName(qsizetype index) const
{
    return u"%1#%2"_s.arg(m_path).arg(index + 1);
}

void LocalMailbox::signOff()
{
    m_file.close();
    m_spans.clear();
    m_files.clear();
    m_signedOn = false;
}

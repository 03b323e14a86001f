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
#include <sys/stat.h>

#include <algorithm>
#include <mutex>
#include <optional>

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

// The part of a Maildir file name that stays when a mail program moves the file from new/ to
// cur/ or changes its flags: everything before ":2," (the flags).
QString uniqueName(const QString &fileName)
{
    const qsizetype info = fileName.indexOf(u":2,"_s);
    return info < 0 ? fileName : fileName.left(info);
}

// What finds a message of an mbox again once another program rewrote the file (a mail program
// adds a status header when a message is read, so neither place nor size stays).
QByteArray messageKey(GMimeMessage *message)
{
    if (const char *id = g_mime_message_get_message_id(message); id && *id)
        return QByteArray("id:") + id;
    QByteArray key("h:");
    GMimeObject *object = GMIME_OBJECT(message);
    for (const char *header : {"Date", "From", "Subject"}) {
        if (const char *value = g_mime_object_get_header(object, header))
            key += value;
        key += '\n';
    }
    return key;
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
        return MailStatus::failure(Code::NotFound, PhraseText::message(Messages::NoLocalMailbox));
    const QFileInfo info(m_path);
    if (!info.exists())
        return MailStatus::failure(Code::NotFound,
                                   PhraseText::message(Messages::MailboxMissing, {m_path}));
    if (m_format == Format::Maildir) {
        if (!info.isDir() || !(QDir(m_path).exists(u"cur"_s) || QDir(m_path).exists(u"new"_s)))
            return MailStatus::failure(Code::Unreadable,
                                       PhraseText::message(Messages::NotAMaildir, {m_path}));
    } else {
        if (info.isDir())
            return MailStatus::failure(Code::Unreadable,
                                       PhraseText::message(Messages::FolderNotMbox, {m_path}));
        m_file.setFileName(m_path);
        if (!m_file.open(QIODevice::ReadOnly))
            return MailStatus::failure(
                Code::Unreadable,
                PhraseText::message(Messages::MailboxUnreadable, {m_path, m_file.errorString()}));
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
                                   PhraseText::message(Messages::MailboxNotOpen));
    if (m_format == Format::Maildir)
        return listMaildir();
    m_mboxState = mboxState();
    return indexMbox(m_spans);
}

LocalMailbox::FileState LocalMailbox::mboxState() const
{
    struct stat info
    {
    };
    if (::stat(QFile::encodeName(m_path).constData(), &info) != 0)
        return {};
    return {quint64(info.st_dev), quint64(info.st_ino), qint64(info.st_size),
            qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

MailStatus LocalMailbox::followMboxChanges()
{
    const FileState now = mboxState();
    if (now == m_mboxState)
        return MailStatus::success();
    // A mail program that rewrites the file may have put a new one in its place: the open
    // file would still give the old messages.
    m_file.close();
    m_file.setFileName(m_path);
    if (now.size < 0 || !m_file.open(QIODevice::ReadOnly))
        return MailStatus::failure(Code::Unreadable,
                                   PhraseText::message(Messages::MailboxRemoved, {m_path}));
    std::vector<Span> fresh;
    if (const MailStatus indexed = indexMbox(fresh); !indexed)
        fresh.clear();
    // Each message of the reading takes the first message of the new index with its key, in
    // order; a message whose key is gone was removed by the other program.
    std::vector<bool> taken(fresh.size(), false);
    size_t from = 0;
    for (Span &span : m_spans) {
        if (span.begin < 0)
            continue;
        std::optional<size_t> found;
        for (size_t pass = 0; pass < 2 && !found; ++pass) {
            const size_t begin = pass == 0 ? from : 0;
            const size_t end = pass == 0 ? fresh.size() : qMin(from, fresh.size());
            for (size_t j = begin; j < end; ++j) {
                if (!taken[j] && fresh[j].key == span.key) {
                    found = j;
                    break;
                }
            }
        }
        if (!found) {
            span.begin = span.end = -1;
            continue;
        }
        taken[*found] = true;
        span.begin = fresh[*found].begin;
        span.end = fresh[*found].end;
        from = *found + 1;
    }
    m_mboxState = now;
    return MailStatus::success();
}

// GMime's parser walks the mbox as a stream and splits it at its "From " lines; only the
// place of each message is kept. It reads its own descriptor, not the QFile's.
MailStatus LocalMailbox::indexMbox(std::vector<Span> &spans)
{
    spans.clear();
    startGMime();
    const QByteArray name = QFile::encodeName(m_path);
    GError *error = nullptr;
    GMimeStream *stream = g_mime_stream_fs_open(name.constData(), O_RDONLY, 0, &error);
    if (!stream) {
        const QString why = error ? QString::fromUtf8(error->message) : QString();
        g_clear_error(&error);
        return MailStatus::failure(Code::Unreadable,
                                   PhraseText::message(Messages::MailboxUnreadable, {m_path, why}));
    }
    GMimeParser *parser = g_mime_parser_new_with_stream(stream);
    g_mime_parser_set_format(parser, GMIME_FORMAT_MBOX);
    g_mime_parser_set_persist_stream(parser, TRUE); // bodies stay in the file, not in memory
    MailStatus status;
    while (!g_mime_parser_eos(parser)) {
        GMimeMessage *message = g_mime_parser_construct_message(parser, nullptr);
        if (!message) {
            // Nothing at all: the file does not start with a "From " line.
            if (spans.empty() && m_file.size() > 0)
                status = MailStatus::failure(Code::Unreadable,
                                             PhraseText::message(Messages::NotAnMbox, {m_path}));
            break;
        }
        spans.push_back({g_mime_parser_get_headers_begin(parser), g_mime_parser_tell(parser),
                         messageKey(message)});
        g_object_unref(message);
    }
    g_object_unref(parser);
    g_object_unref(stream);
    if (!status)
        spans.clear();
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
        return MailStatus::failure(Code::NotSignedOn,
                                   PhraseText::message(Messages::MessageNotInMailbox, {index + 1}));
    const QString name = messageName(index);
    const auto tooLarge = [&](qint64 size) {
        return MailStatus::failure(
            Code::TooLarge,
            PhraseText::message(Messages::MessageTooLarge, {name, size / (1024 * 1024)}));
    };
    if (m_format == Format::Mbox) {
        if (const MailStatus followed = followMboxChanges(); !followed)
            return followed;
        const Span span = m_spans[size_t(index)];
        if (span.begin < 0)
            return MailStatus::failure(Code::BadMessage,
                                       PhraseText::message(Messages::MessageRemoved, {name}));
        const qint64 size = span.end - span.begin;
        if (size > MaxMessageBytes)
            return tooLarge(size);
        if (!m_file.seek(span.begin) || (bytes = m_file.read(size)).size() != size) {
            bytes.clear();
            return MailStatus::failure(
                Code::Unreadable,
                PhraseText::message(Messages::MessageUnreadable, {name, m_file.errorString()}));
        }
        // The blank line before the next "From " line is the mbox's, not the message's.
        if (bytes.endsWith("\r\n\r\n"))
            bytes.chop(2);
        else if (bytes.endsWith("\n\n"))
            bytes.chop(1);
        bytes = unquoteFromLines(std::move(bytes));
        return MailStatus::success();
    }
    QFile file(maildirFile(index));
    if (!file.open(QIODevice::ReadOnly))
        return MailStatus::failure(
            Code::Unreadable,
            PhraseText::message(Messages::MessageUnreadable, {name, file.errorString()}));
    const qint64 size = file.size();
    if (size > MaxMessageBytes)
        return tooLarge(size);
    // Read by the size known: a read of the largest size allowed would reserve all of it.
    bytes = file.read(size);
    if (file.error() != QFileDevice::NoError) {
        bytes.clear();
        return MailStatus::failure(
            Code::Unreadable,
            PhraseText::message(Messages::MessageUnreadable, {name, file.errorString()}));
    }
    return MailStatus::success();
}

QString LocalMailbox::maildirFile(qsizetype index)
{
    QString &path = m_files[index];
    if (QFileInfo::exists(path))
        return path;
    // The folders are listed again only when a moved message is not among those of the last
    // listing: a mail program that marked every message as read costs one listing, not one
    // per message.
    const QString unique = uniqueName(QFileInfo(path).fileName());
    auto found = m_movedFiles.constFind(unique);
    if (found == m_movedFiles.constEnd() || !QFileInfo::exists(*found)) {
        m_movedFiles.clear();
        for (const char *sub : {"new", "cur"}) {
            const QDir dir(m_path + u'/' + QLatin1StringView(sub));
            const QStringList names = dir.entryList(QDir::Files | QDir::Hidden);
            for (const QString &name : names)
                m_movedFiles.insert(uniqueName(name), dir.filePath(name));
        }
        found = m_movedFiles.constFind(unique);
    }
    if (found != m_movedFiles.constEnd())
        path = *found;
    return path; // gone: the open says so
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
    m_movedFiles.clear();
    m_signedOn = false;
}

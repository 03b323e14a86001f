// GLib's headers use the identifier "signals", which Qt's keywords would turn into a macro.
#define QT_NO_KEYWORDS

#include "OutgoingMail.h"
#include "PhraseTable.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QTimeZone>

#include <gmime/gmime.h>

#include <memory>
#include <mutex>

using namespace Qt::StringLiterals;

namespace {

using Code = MailStatus::Code;

// Runs g_mime_init exactly once per process, even when several threads build messages at the same
// moment; buildMessage calls it before its first GMime call.
void initGMime()
{
    static std::once_flag once;
    std::call_once(once, [] { g_mime_init(); });
}

// A header value never holds a line break: it would start a header of its own.
QByteArray headerText(const QString &text)
{
    // Every C0 control character and DEL becomes a blank, and simplified() then folds runs of
    // white space and trims the ends: "Re:\r\n  offer" becomes "Re: offer".
    QString flat = text;
    for (QChar &c : flat) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = u' ';
    }
    return flat.simplified().toUtf8();
}

// Deleter that releases a GObject with g_object_unref, so each GMime object created here is
// dropped when its scope ends, on the failure return as well.
template <typename T> struct Unref
{
    void operator()(T *object) const { g_object_unref(object); }
};
template <typename T> using GPtr = std::unique_ptr<T, Unref<T>>;

} // namespace

bool OutgoingMail::isAddress(const QString &address)
{
    // The last '@' splits the address: "a@b@c" has local part "a@b" and domain "c"; an '@' at the
    // start ("@x") or at the end ("x@") fails.
    const qsizetype at = address.lastIndexOf(u'@');
    if (at <= 0 || at == address.size() - 1)
        return false;
    for (const QChar c : address) {
        if (c.unicode() <= 0x20 || c.unicode() == 0x7f || c == u'<' || c == u'>' || c == u'"' ||
            c == u',' || c == u';' || c == u'(' || c == u')' || c == u'\\')
            return false;
    }
    // An address beginning with '-' is refused too, since a program given it as an argument could
    // read it as an option.
    return !address.startsWith(u'-');
}

MailStatus OutgoingMail::buildMessage(const QString &from, QByteArray &message,
                                      const QDateTime &date) const
{
    // Cleared first, so on any failure the caller holds an empty array rather than an earlier
    // message.
    message.clear();
    // The address is trimmed before it is checked, and the trimmed form is what goes into the To
    // header.
    const QString to = recipientAddress.trimmed();
    if (!isAddress(to))
        return MailStatus::failure(Code::BadMessage,
                                   PhraseText::message(Messages::AddressInvalid, {to}));
    const QString sender = from.trimmed();
    if (!isAddress(sender))
        return MailStatus::failure(Code::BadMessage,
                                   PhraseText::message(Messages::SenderAddressInvalid, {sender}));
    const QFileInfo info(attachmentPath);
    if (!info.isFile())
        return MailStatus::failure(
            Code::NotFound, PhraseText::message(Messages::AttachmentMissing, {attachmentPath}));
    // The size comes from the file's metadata, before anything is read; the megabytes in the
    // message are rounded down, e.g. 70 000 000 bytes gives 66.
    if (info.size() > MaxAttachmentBytes)
        return MailStatus::failure(
            Code::TooLarge, PhraseText::message(Messages::AttachmentTooLarge,
                                                {attachmentPath, info.size() / (1024 * 1024)}));
    QFile file(attachmentPath);
    if (!file.open(QIODevice::ReadOnly))
        return MailStatus::failure(Code::Unreadable,
                                   PhraseText::message(Messages::AttachmentUnreadable,
                                                       {attachmentPath, file.errorString()}));
    const QByteArray content = file.readAll();
    // readAll alone cannot tell a short file from a read that failed partway; the device's error
    // state does.
    if (file.error() != QFileDevice::NoError)
        return MailStatus::failure(Code::Unreadable,
                                   PhraseText::message(Messages::AttachmentUnreadable,
                                                       {attachmentPath, file.errorString()}));

    initGMime();
    GPtr<GMimeMessage> mail(g_mime_message_new(TRUE));
    const QByteArray senderBytes = sender.toUtf8();
    const QByteArray toBytes = to.toUtf8();
    g_mime_message_add_mailbox(mail.get(), GMIME_ADDRESS_TYPE_FROM, nullptr,
                               senderBytes.constData());
    // The name is flattened like the subject; an empty name gives a null name, so To holds the
    // bare address.
    const QByteArray name = headerText(recipientName);
    g_mime_message_add_mailbox(mail.get(), GMIME_ADDRESS_TYPE_TO,
                               name.isEmpty() ? nullptr : name.constData(), toBytes.constData());
    g_mime_message_set_subject(mail.get(), headerText(subject).constData(), "utf-8");

    const QDateTime local = date.isValid() ? date : QDateTime::currentDateTime();
    // The offset is in seconds from UTC, so the Date header carries the local offset, e.g. 3600
    // gives +0100; seconds are kept and milliseconds dropped.
    GTimeZone *zone = g_time_zone_new_offset(local.offsetFromUtc());
    GDateTime *when =
        g_date_time_new(zone, local.date().year(), local.date().month(), local.date().day(),
                        local.time().hour(), local.time().minute(), local.time().second());
    g_mime_message_set_date(mail.get(), when);
    g_date_time_unref(when);
    g_time_zone_unref(zone);

    // The Message-ID names the sender's domain, as mail programs do.
    const QByteArray domain = senderBytes.mid(senderBytes.lastIndexOf('@') + 1);
    char *id = g_mime_utils_generate_message_id(domain.constData());
    g_mime_message_set_message_id(mail.get(), id);
    g_free(id);

    GPtr<GMimeMultipart> mixed(g_mime_multipart_new_with_subtype("mixed"));
    // A text of blanks only adds no body part: the multipart/mixed then holds the attachment
    // alone.
    if (!text.trimmed().isEmpty()) {
        GPtr<GMimeTextPart> body(g_mime_text_part_new_with_subtype("plain"));
        // CR LF in what the user typed would be doubled by the message's own line ends.
        QString plain = text;
        plain.replace(u"\r\n"_s, u"\n"_s);
        g_mime_text_part_set_charset(body.get(), "utf-8");
        g_mime_text_part_set_text(body.get(), plain.toUtf8().constData());
        // Quoted-printable keeps ASCII text readable while still carrying the UTF-8 of other
        // characters.
        g_mime_part_set_content_encoding(GMIME_PART(body.get()),
                                         GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE);
        g_mime_multipart_add(mixed.get(), GMIME_OBJECT(body.get()));
    }

    // The type is guessed from the file name only, not its content; an unknown extension gives the
    // default type, replaced below by application/octet-stream.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension);
    const QByteArray typeName = type.isValid() && !type.isDefault()
                                    ? type.name().toLatin1()
                                    : QByteArray("application/octet-stream");
    // "application/pdf" splits into "application" and "pdf" for the part's type and subtype.
    const qsizetype slash = typeName.indexOf('/');
    GPtr<GMimePart> attachment(g_mime_part_new_with_type(typeName.left(slash).constData(),
                                                         typeName.mid(slash + 1).constData()));
    g_mime_part_set_filename(attachment.get(), info.fileName().toUtf8().constData());
    GPtr<GMimeStream> contentStream(
        g_mime_stream_mem_new_with_buffer(content.constData(), size_t(content.size())));
    GPtr<GMimeDataWrapper> wrapper(
        g_mime_data_wrapper_new_with_stream(contentStream.get(), GMIME_CONTENT_ENCODING_DEFAULT));
    g_mime_part_set_content(attachment.get(), wrapper.get());
    g_mime_part_set_content_encoding(attachment.get(), GMIME_CONTENT_ENCODING_BASE64);
    g_mime_multipart_add(mixed.get(), GMIME_OBJECT(attachment.get()));
    g_mime_message_set_mime_part(mail.get(), GMIME_OBJECT(mixed.get()));

    // SMTP wants CR LF line ends.
    GMimeFormatOptions *options = g_mime_format_options_new();
    g_mime_format_options_set_newline_format(options, GMIME_NEWLINE_FORMAT_DOS);
    GPtr<GMimeStream> out(g_mime_stream_mem_new());
    const ssize_t written =
        g_mime_object_write_to_stream(GMIME_OBJECT(mail.get()), options, out.get());
    g_mime_format_options_free(options);
    if (written < 0)
        return MailStatus::failure(Code::BadMessage,
                                   PhraseText::message(Messages::MessageNotBuilt));
    const GByteArray *bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(out.get()));
    // The bytes are copied out of the memory stream's buffer, which goes with the stream when out
    // is released.
    message = QByteArray(reinterpret_cast<const char *>(bytes->data), qsizetype(bytes->len));
    return MailStatus::success();
}

// GLib's headers use the identifier "signals", which Qt's keywords would turn into a macro.
#define QT_NO_KEYWORDS

#include "MailDecoder.h"

#include "PhraseFile.h"
#include "PhraseTable.h"

#include <QByteArrayView>
#include <QRegularExpression>

#include <gmime/gmime.h>
#include <libxml/HTMLparser.h>
#include <libxml/parser.h>

#include <cerrno>
#include <mutex>

using namespace Qt::StringLiterals;

namespace {

// Multiparts nested deeper than this are left unread; real mail never comes close, and a
// crafted message must not run the stack out.
constexpr int MaxDepth = 40;

// Charsets tried, in this order, for header bytes that are neither ASCII nor encoded words.
const char *FallbackCharsets[] = {"UTF-8", "windows-1252", nullptr};

GMimeParserOptions *parserOptions()
{
    static GMimeParserOptions *options = nullptr;
    static std::once_flag once;
    std::call_once(once, [] {
        g_mime_init();
        xmlInitParser();
        options = g_mime_parser_options_new();
        g_mime_parser_options_set_fallback_charsets(options, FallbackCharsets);
    });
    return options;
}

// Owns one GObject reference.
template <typename T> struct GRef
{
    explicit GRef(T *object) : p(object) {}
    ~GRef()
    {
        if (p)
            g_object_unref(p);
    }
    GRef(const GRef &) = delete;
    GRef &operator=(const GRef &) = delete;
    T *p;
};

PhraseText failure(const PhraseText &why)
{
    return PhraseText::message(Messages::MessageNotDecoded, {why});
}

QString withCrlf(QString text)
{
    text.replace(u"\r\n"_s, u"\n"_s);
    text.replace(u'\r', u'\n');
    text.replace(u"\n"_s, u"\r\n"_s);
    return text;
}

// ---- Charsets -----------------------------------------------------------------------------

// Converts with iconv; a byte sequence the charset does not allow becomes U+FFFD and the
// conversion goes on. Nothing when iconv does not know the charset.
std::optional<QString> convertWithIconv(const QByteArray &bytes, const char *charset)
{
    GIConv cd = g_iconv_open("UTF-8", charset);
    if (cd == reinterpret_cast<GIConv>(-1))
        return std::nullopt;
    QByteArray out;
    char buffer[4096];
    gchar *in = const_cast<gchar *>(bytes.constData());
    gsize inLeft = gsize(bytes.size());
    while (inLeft > 0) {
        gchar *outPtr = buffer;
        gsize outLeft = sizeof buffer;
        const gsize done = g_iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        const int error = errno;
        out.append(buffer, qsizetype(outPtr - buffer));
        if (done != gsize(-1) || error == E2BIG)
            continue;
        // EILSEQ: a byte the charset forbids; EINVAL: a sequence cut off by the end.
        out.append("\xEF\xBF\xBD");
        if (error == EINVAL)
            break;
        ++in;
        --inLeft;
    }
    gchar *outPtr = buffer;
    gsize outLeft = sizeof buffer;
    g_iconv(cd, nullptr, nullptr, &outPtr, &outLeft); // the end of a stateful charset
    out.append(buffer, qsizetype(outPtr - buffer));
    g_iconv_close(cd);
    return QString::fromUtf8(out);
}

// The text of bytes in the given charset. Without a charset, or with one that says ASCII
// while 8-bit bytes are there, or one nobody knows: UTF-8 when the bytes are valid UTF-8,
// else Windows-1252, the code page of the notifications saved on Windows. Latin-1 labels are
// read as Windows-1252, as mail programs do, since that is what the senders meant.
QString toUnicode(const QByteArray &bytes, const QByteArray &charset)
{
    if (charset.isEmpty())
        return PhraseFile::decode(bytes);
    const char *iconvName = g_mime_charset_iconv_name(charset.constData());
    const QByteArray name = QByteArray(iconvName ? iconvName : charset.constData()).toLower();
    if (name == "us-ascii" || name == "ascii" || name == "ansi_x3.4-1968")
        return PhraseFile::decode(bytes);
    const bool latin1 = name == "iso-8859-1" || name == "iso8859-1" || name == "latin1";
    if (auto text = convertWithIconv(bytes, latin1 ? "WINDOWS-1252" : name.constData()))
        return *text;
    return PhraseFile::decode(bytes);
}

// ---- HTML to text -------------------------------------------------------------------------

enum class Block
{
    None,
    Line,
    Paragraph
};

Block blockOf(const char *name)
{
    static const QByteArrayView paragraphs[] = {"p",  "h1", "h2",         "h3",  "h4",
                                                "h5", "h6", "blockquote", "pre", "ul",
                                                "ol", "dl", "table",      "hr"};
    static const QByteArrayView lines[] = {
        "div",      "li",      "tr",         "dt",      "dd",     "address", "article",
        "aside",    "section", "header",     "footer",  "nav",    "main",    "form",
        "fieldset", "figure",  "figcaption", "caption", "center", "details", "summary",
        "thead",    "tbody",   "tfoot",      "body",    "html"};
    const QByteArrayView n(name);
    for (const auto &p : paragraphs)
        if (n.compare(p, Qt::CaseInsensitive) == 0)
            return Block::Paragraph;
    for (const auto &l : lines)
        if (n.compare(l, Qt::CaseInsensitive) == 0)
            return Block::Line;
    return Block::None;
}

bool isSkipped(const char *name)
{
    const QByteArrayView n(name);
    for (const QByteArrayView s : {"head", "script", "style", "title", "template", "noscript"})
        if (n.compare(s, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool isNamed(const xmlNode *node, const char *name)
{
    return node->type == XML_ELEMENT_NODE && node->name &&
           QByteArrayView(reinterpret_cast<const char *>(node->name))
                   .compare(QByteArrayView(name), Qt::CaseInsensitive) == 0;
}

// Lays out text as a browser would on one column: blanks collapse outside <pre>, blocks and
// <br> break lines, paragraphs leave one empty line, table cells of a row are joined by a
// blank. Non-breaking spaces become blanks, so labels padded with &nbsp; keep their form.
class HtmlText
{
public:
    void text(const QString &content)
    {
        for (const QChar c : content) {
            if (m_preDepth == 0 &&
                (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f')) {
                m_space = true;
                continue;
            }
            if (m_breaks > 0) {
                if (!m_out.isEmpty())
                    m_out += QString(m_breaks, u'\n');
                m_breaks = 0;
            } else if (m_space && !m_out.isEmpty() && !m_out.endsWith(u'\n')) {
                m_out += u' ';
            }
            m_space = false;
            m_out += c == QChar::Nbsp ? QChar(u' ') : c;
        }
    }
    void block(Block kind)
    {
        if (kind == Block::None)
            return;
        const int wanted = kind == Block::Paragraph ? 2 : 1;
        // Breaks already written at the end count towards the ones wanted.
        int written = 0;
        for (qsizetype i = m_out.size() - 1; i >= 0 && m_out[i] == u'\n' && written < 2; --i)
            ++written;
        m_breaks = qMax(m_breaks, wanted - written);
        m_space = false;
    }
    void lineBreak()
    {
        ++m_breaks;
        m_space = false;
    }
    void cellBreak() { m_space = true; }
    void enterPre() { ++m_preDepth; }
    void leavePre() { --m_preDepth; }
    QString result() const { return m_out.endsWith(u'\n') ? m_out : m_out + u'\n'; }

private:
    QString m_out;
    int m_breaks = 0;
    bool m_space = false;
    int m_preDepth = 0;
};

QString htmlToText(const QString &html)
{
    const QByteArray utf8 = html.toUtf8();
    // The text is already Unicode: a <meta> charset must not make libxml2 read it again.
    const int options = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING |
                        HTML_PARSE_NONET | HTML_PARSE_IGNORE_ENC;
    htmlDocPtr doc = htmlReadMemory(utf8.constData(), int(qMin<qsizetype>(utf8.size(), INT_MAX)),
                                    nullptr, "UTF-8", options);
    if (!doc)
        return {};
    HtmlText out;
    xmlNode *root = xmlDocGetRootElement(doc);
    // Walked without recursion: the nesting of a crafted page is not bounded.
    xmlNode *node = root;
    while (node) {
        bool descend = false;
        if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
            if (node->content)
                out.text(QString::fromUtf8(reinterpret_cast<const char *>(node->content)));
        } else if (node->type == XML_ELEMENT_NODE && node->name) {
            const char *name = reinterpret_cast<const char *>(node->name);
            if (!isSkipped(name)) {
                descend = true;
                out.block(blockOf(name));
                if (isNamed(node, "br"))
                    out.lineBreak();
                else if ((isNamed(node, "td") || isNamed(node, "th")) && node->prev)
                    out.cellBreak();
                else if (isNamed(node, "pre"))
                    out.enterPre();
            }
        }
        if (descend && node->children) {
            node = node->children;
            continue;
        }
        // Leave the node, and every parent whose last child it was.
        while (node) {
            if (node->type == XML_ELEMENT_NODE && node->name &&
                !isSkipped(reinterpret_cast<const char *>(node->name))) {
                out.block(blockOf(reinterpret_cast<const char *>(node->name)));
                if (isNamed(node, "pre"))
                    out.leavePre();
            }
            if (node == root) {
                node = nullptr;
            } else if (node->next) {
                node = node->next;
                break;
            } else {
                node = node->parent;
            }
        }
    }
    xmlFreeDoc(doc);
    return out.result();
}

// The charset named by a <meta> of an HTML part whose MIME header gave none.
QByteArray metaCharset(const QByteArray &html)
{
    static const QRegularExpression pattern(u"<meta[^>]*charset\\s*=\\s*[\"']?([A-Za-z0-9_.:-]+)"_s,
                                            QRegularExpression::CaseInsensitiveOption);
    const auto match = pattern.match(QString::fromLatin1(html.left(4096)));
    return match.hasMatch() ? match.captured(1).toLatin1() : QByteArray();
}

// ---- MIME tree ----------------------------------------------------------------------------

struct TextParts
{
    GMimePart *plain = nullptr;
    GMimePart *html = nullptr;
    GMimePart *attachedPlain = nullptr;
    GMimePart *attachedHtml = nullptr;
    GMimeMessage *embedded = nullptr;
};

// The first part of each kind, in the order the message shows them.
void collect(GMimeObject *object, TextParts &parts, int depth)
{
    if (!object || depth > MaxDepth)
        return;
    if (GMIME_IS_MULTIPART(object)) {
        GMimeMultipart *multipart = GMIME_MULTIPART(object);
        const int count = g_mime_multipart_get_count(multipart);
        for (int i = 0; i < count; ++i)
            collect(g_mime_multipart_get_part(multipart, i), parts, depth + 1);
    } else if (GMIME_IS_MESSAGE_PART(object)) {
        if (!parts.embedded)
            parts.embedded = g_mime_message_part_get_message(GMIME_MESSAGE_PART(object));
    } else if (GMIME_IS_PART(object)) {
        GMimePart *part = GMIME_PART(object);
        GMimeContentType *type = g_mime_object_get_content_type(object);
        const bool attached = g_mime_part_is_attachment(part);
        GMimePart **slot = nullptr;
        if (!type || g_mime_content_type_is_type(type, "text", "plain"))
            slot = attached ? &parts.attachedPlain : &parts.plain;
        else if (g_mime_content_type_is_type(type, "text", "html"))
            slot = attached ? &parts.attachedHtml : &parts.html;
        if (slot && !*slot)
            *slot = part;
    }
}

QByteArray contentBytes(GMimePart *part)
{
    GMimeDataWrapper *content = g_mime_part_get_content(part);
    if (!content)
        return {};
    GRef<GMimeStream> stream(g_mime_stream_mem_new());
    // Undoes the transfer encoding; a damaged base64 or quoted-printable text gives what
    // could be decoded.
    g_mime_data_wrapper_write_to_stream(content, stream.p);
    GByteArray *array = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(stream.p));
    return QByteArray(reinterpret_cast<const char *>(array->data), qsizetype(array->len));
}

QString partText(GMimePart *part, bool html)
{
    const QByteArray bytes = contentBytes(part);
    QByteArray charset(g_mime_object_get_content_type_parameter(GMIME_OBJECT(part), "charset"));
    if (html && charset.isEmpty())
        charset = metaCharset(bytes);
    const QString text = toUnicode(bytes, charset);
    return html ? htmlToText(text) : text;
}

std::optional<QString> messageText(GMimeMessage *message, int depth)
{
    if (!message || depth > MaxDepth)
        return std::nullopt;
    TextParts parts;
    collect(g_mime_message_get_mime_part(message), parts, depth);
    if (parts.plain)
        return partText(parts.plain, false);
    if (parts.html)
        return partText(parts.html, true);
    if (parts.attachedPlain)
        return partText(parts.attachedPlain, false);
    if (parts.attachedHtml)
        return partText(parts.attachedHtml, true);
    return messageText(parts.embedded, depth + 1);
}

QByteArray withoutMboxLine(const QByteArray &bytes)
{
    if (!bytes.startsWith("From "))
        return bytes;
    const qsizetype end = bytes.indexOf('\n');
    return end < 0 ? QByteArray() : bytes.mid(end + 1);
}

// The address of the first mailbox of a list, groups looked into.
QString firstAddress(InternetAddressList *list, int depth = 0)
{
    if (!list || depth > 2)
        return {};
    const int count = internet_address_list_length(list);
    for (int i = 0; i < count; ++i) {
        InternetAddress *address = internet_address_list_get_address(list, i);
        if (INTERNET_ADDRESS_IS_MAILBOX(address)) {
            if (const char *addr =
                    internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(address)))
                return QString::fromUtf8(addr).trimmed();
        } else if (INTERNET_ADDRESS_IS_GROUP(address)) {
            const QString inGroup = firstAddress(
                internet_address_group_get_members(INTERNET_ADDRESS_GROUP(address)), depth + 1);
            if (!inGroup.isEmpty())
                return inGroup;
        }
    }
    return {};
}

// The message GMime reads in the bytes (an mbox "From " line first skipped); null when
// they hold no header at all. The caller owns the reference.
GMimeMessage *parseMessage(const QByteArray &message)
{
    GMimeParserOptions *options = parserOptions();
    const QByteArray bytes = withoutMboxLine(message);
    GRef<GMimeStream> stream(
        g_mime_stream_mem_new_with_buffer(bytes.constData(), size_t(bytes.size())));
    GRef<GMimeParser> parser(g_mime_parser_new_with_stream(stream.p));
    g_mime_parser_set_format(parser.p, GMIME_FORMAT_MESSAGE);
    return g_mime_parser_construct_message(parser.p, options);
}

// A header that every real mail carries at least one of; a bare text whose first line
// happens to hold a colon ("Note: ...") has none.
bool hasUsualHeader(GMimeMessage *message)
{
    static const QByteArrayView usual[] = {
        "from",          "to",           "cc",
        "subject",       "date",         "message-id",
        "mime-version",  "content-type", "content-transfer-encoding",
        "received",      "return-path",  "reply-to",
        "sender",        "delivered-to", "x-mailer",
        "user-agent",    "references",   "in-reply-to",
        "dkim-signature"};
    GMimeHeaderList *headers = g_mime_object_get_header_list(GMIME_OBJECT(message));
    const int count = headers ? g_mime_header_list_get_count(headers) : 0;
    for (int i = 0; i < count; ++i) {
        const char *name = g_mime_header_get_name(g_mime_header_list_get_header_at(headers, i));
        for (const auto &u : usual) {
            if (name && QByteArrayView(name).trimmed().compare(u, Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    return false;
}

FromHeaders readFromHeaders(GMimeMessage *message)
{
    FromHeaders from;
    GMimeHeaderList *headers = g_mime_object_get_header_list(GMIME_OBJECT(message));
    const int count = headers ? g_mime_header_list_get_count(headers) : 0;
    for (int i = 0; i < count; ++i) {
        GMimeHeader *header = g_mime_header_list_get_header_at(headers, i);
        const char *name = g_mime_header_get_name(header);
        if (!name || QByteArrayView(name).trimmed().compare("from", Qt::CaseInsensitive) != 0)
            continue;
        ++from.count;
        const char *value = g_mime_header_get_value(header);
        GRef<InternetAddressList> list(
            internet_address_list_parse(parserOptions(), value ? value : ""));
        from.last = firstAddress(list.p);
    }
    return from;
}

} // namespace

bool looksLikeMailMessage(const QByteArray &message)
{
    GRef<GMimeMessage> parsed(parseMessage(message));
    return parsed.p && hasUsualHeader(parsed.p);
}

std::optional<FromHeaders> fromHeaders(const QByteArray &message)
{
    GRef<GMimeMessage> parsed(parseMessage(message));
    if (!parsed.p || !hasUsualHeader(parsed.p))
        return std::nullopt;
    return readFromHeaders(parsed.p);
}

DecodedMail decodeText(const QByteArray &bytes)
{
    DecodedMail mail;
    if (bytes.contains('\0')) {
        mail.error = failure(PhraseText::message(Messages::MessageBinary));
        return mail;
    }
    mail.ok = true;
    mail.body = withCrlf(PhraseFile::decode(bytes));
    return mail;
}

DecodedMail decodeMail(const QByteArray &message, bool asMessage)
{
    DecodedMail mail;
    if (message.trimmed().isEmpty()) {
        mail.error = failure(PhraseText::message(Messages::MessageEmpty));
        return mail;
    }
    GRef<GMimeMessage> parsed(parseMessage(message));
    if (!parsed.p || (!asMessage && !hasUsualHeader(parsed.p))) {
        // A bare body: the text of a notification saved from a mail program's window.
        return decodeText(message);
    }

    if (const char *subject = g_mime_message_get_subject(parsed.p))
        mail.subject = QString::fromUtf8(subject).simplified();
    const FromHeaders from = readFromHeaders(parsed.p);
    mail.from = from.last;
    mail.fromHeaders = from.count;
    if (const char *id = g_mime_message_get_message_id(parsed.p))
        mail.messageId = QString::fromUtf8(id).trimmed();
    const std::optional<QString> text = messageText(parsed.p, 0);
    if (!text) {
        mail.error = failure(PhraseText::message(Messages::MessageNoText));
        return mail;
    }
    mail.ok = true;
    mail.body = withCrlf(*text);
    return mail;
}

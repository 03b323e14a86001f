/*
 * Turns rows of fields into CSV bytes in one QByteArray buffer and hands that buffer to the device
 * in blocks. writeRow converts QString fields to UTF-8 and passes them to writeUtf8Row.
 * writeUtf8Row joins the fields with the separator through appendField and ends each row with CR
 * LF. flushWhenFull writes the buffer once it reaches BlockBytes, and finish writes whatever is
 * left. m_ok is shared by every write, so after the first short write no later bytes reach the
 * device.
 */
#include "CsvWriter.h"

#include <QRegularExpression>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Written to the device in blocks of about this size.
constexpr qsizetype BlockBytes = 256 * 1024;

bool isFormulaStart(char c)
{
    return c == '=' || c == '+' || c == '-' || c == '@' || c == '\t' || c == '\r';
}

} // namespace

CsvWriter::CsvWriter(QIODevice &device, Dialect dialect)
    : m_neutraliseFormulas(dialect == Dialect::FrenchExcel), m_device(device),
      m_separator(dialect == Dialect::FrenchExcel ? ';' : ',')
{
    // The flush only happens after a whole row has been appended, so the buffer can pass
    // BlockBytes by one row; the extra quarter leaves room for that row.
    m_buffer.reserve(BlockBytes + BlockBytes / 4);
    // The mark goes first in the buffer, so it is the first thing the device gets. It is written
    // even when no row follows.
    if (dialect == Dialect::FrenchExcel)
        m_buffer.append("\xEF\xBB\xBF");
}

CsvWriter::~CsvWriter()
{
    finish();
}

QString CsvWriter::quoted(const QString &field, QChar separator)
{
    const bool needsQuotes = field.contains(separator) || field.contains(u'"') ||
                             field.contains(u'\r') || field.contains(u'\n');
    if (!needsQuotes)
        return field;
    QString escaped = field;
    // For example, a"b comes back as "a""b".
    escaped.replace(u"\""_s, u"\"\""_s);
    return u'"' + escaped + u'"';
}

QString CsvWriter::asSpreadsheetText(const QString &field)
{
    static const QRegularExpression plainNumber(u"^[+-]?[0-9]+([.,][0-9]+)?$"_s);
    // For example, "-12,5" matches plainNumber and is kept as it is, "=A1" becomes "'=A1", and an
    // empty field is kept.
    if (field.isEmpty() || !QStringView(u"=+-@\t\r").contains(field.front()) ||
        plainNumber.match(field).hasMatch())
        return field;
    return u'\'' + field;
}

bool CsvWriter::writeRow(const QStringList &fields)
{
    std::vector<QByteArray> bytes;
    std::vector<std::string_view> views;
    bytes.reserve(std::size_t(fields.size()));
    for (const QString &field : fields) {
        bytes.push_back(field.toUtf8());
        views.emplace_back(bytes.back().constData(), std::size_t(bytes.back().size()));
    }
    return writeUtf8Row(views.data(), qsizetype(views.size()));
}

bool CsvWriter::writeUtf8Row(const std::string_view *fields, qsizetype count)
{
    for (qsizetype i = 0; i < count; ++i) {
        if (i > 0)
            m_buffer.append(m_separator);
        appendField(fields[i]);
    }
    m_buffer.append("\r\n", 2);
    return flushWhenFull();
}

void CsvWriter::appendField(std::string_view field)
{
    // One look at the bytes: most fields are plain ASCII that needs no quotes.
    bool needsQuotes = false;
    bool ascii = true;
    for (const char c : field) {
        if (c == m_separator || c == '"' || c == '\r' || c == '\n')
            needsQuotes = true;
        else if (static_cast<unsigned char>(c) >= 0x80)
            ascii = false;
    }
    // A formula start sends the field through asSpreadsheetText even when it is plain ASCII; a
    // number such as "-3" comes back unchanged from there.
    const bool formula = m_neutraliseFormulas && !field.empty() && isFormulaStart(field.front());
    if (!ascii || formula) {
        // Rare: through QString, which checks the UTF-8 and knows the formulas.
        QString text = QString::fromUtf8(field.data(), qsizetype(field.size()));
        if (formula)
            text = asSpreadsheetText(text);
        m_buffer.append(quoted(text, QLatin1Char(m_separator)).toUtf8());
        return;
    }
    if (!needsQuotes) {
        m_buffer.append(field.data(), qsizetype(field.size()));
        return;
    }
    m_buffer.append('"');
    for (const char c : field) {
        if (c == '"')
            m_buffer.append('"');
        m_buffer.append(c);
    }
    m_buffer.append('"');
}

bool CsvWriter::flushWhenFull()
{
    // Below the block size the row just stays in the buffer, and the result is the sticky m_ok.
    return m_buffer.size() < BlockBytes ? m_ok : finish();
}

bool CsvWriter::finish()
{
    if (!m_buffer.isEmpty()) {
        // Once m_ok is false, the && skips the write, but the buffer is still emptied, so every
        // later row is dropped.
        m_ok = m_ok && m_device.write(m_buffer) == m_buffer.size();
        m_buffer.resize(0); // keeps its room for the next block
    }
    return m_ok;
}

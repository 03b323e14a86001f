#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QStringList>

#include <string_view>

// Rows of text fields written as CSV (RFC 4180): fields holding the separator, a quote or a
// line break are quoted with their quotes doubled, rows end in CR LF, UTF-8 throughout.
// Rows are gathered in a buffer and written in large blocks: call finish() at the end.
class CsvWriter
{
public:
    enum class Dialect
    {
        Standard,    // commas
        FrenchExcel, // semicolons and a byte-order mark, as French spreadsheets expect;
                     // a value that a spreadsheet would run as a formula is kept as text
    };

    // The device stays the caller's; the byte-order mark, when due, comes first.
    CsvWriter(QIODevice &device, Dialect dialect);
    // Writes what is left in the buffer.
    ~CsvWriter();
    CsvWriter(const CsvWriter &) = delete;
    CsvWriter &operator=(const CsvWriter &) = delete;

    // False once the device has refused bytes.
    bool writeRow(const QStringList &fields);
    // The fields as UTF-8 bytes, such as the database's own: written without going through
    // QString. Bytes that are not UTF-8 are written as the replacement character, as
    // QString would.
    bool writeUtf8Row(const std::string_view *fields, qsizetype count);
    // Writes what the buffer holds; false when the device refused any of the bytes.
    bool finish();

    static QString quoted(const QString &field, QChar separator);
    // The value with an apostrophe in front when it begins with "=", "+", "-", "@", a tab
    // or a carriage return and is not a plain number: the spreadsheet then shows it as
    // text instead of running it. Names and addresses come from customers' e-mails.
    static QString asSpreadsheetText(const QString &field);

private:
    void appendField(std::string_view field);
    bool flushWhenFull();

    bool m_neutraliseFormulas;
    QIODevice &m_device;
    char m_separator;
    QByteArray m_buffer;
    bool m_ok = true;
};

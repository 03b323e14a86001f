#pragma once

#include <QIODevice>
#include <QStringList>

// Rows of text fields written as CSV (RFC 4180): fields holding the separator, a quote or a
// line break are quoted with their quotes doubled, rows end in CR LF, UTF-8 throughout.
class CsvWriter
{
public:
    enum class Dialect {
        Standard,      // commas
        FrenchExcel,   // semicolons and a byte-order mark, as French spreadsheets expect;
                       // a value that a spreadsheet would run as a formula is kept as text
    };

    // The device stays the caller's; the byte-order mark, when due, is written at once.
    CsvWriter(QIODevice &device, Dialect dialect);

    // False when the device refused the bytes.
    bool writeRow(const QStringList &fields);

    static QString quoted(const QString &field, QChar separator);
    // The value with an apostrophe in front when it begins with "=", "+", "-", "@", a tab
    // or a carriage return and is not a plain number: the spreadsheet then shows it as
    // text instead of running it. Names and addresses come from customers' e-mails.
    static QString asSpreadsheetText(const QString &field);

private:
    bool m_neutraliseFormulas;
    QIODevice &m_device;
    QChar m_separator;
    bool m_ok = true;
};

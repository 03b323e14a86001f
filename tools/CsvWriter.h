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
        FrenchExcel,   // semicolons and a byte-order mark, as French spreadsheets expect
    };

    // The device stays the caller's; the byte-order mark, when due, is written at once.
    CsvWriter(QIODevice &device, Dialect dialect);

    // False when the device refused the bytes.
    bool writeRow(const QStringList &fields);

    static QString quoted(const QString &field, QChar separator);

private:
    QIODevice &m_device;
    QChar m_separator;
    bool m_ok = true;
};

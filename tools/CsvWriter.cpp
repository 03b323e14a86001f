#include "CsvWriter.h"

#include <QRegularExpression>

CsvWriter::CsvWriter(QIODevice &device, Dialect dialect)
    : m_neutraliseFormulas(dialect == Dialect::FrenchExcel), m_device(device),
      m_separator(dialect == Dialect::FrenchExcel ? u';' : u',')
{
    if (dialect == Dialect::FrenchExcel)
        m_ok = m_device.write("\xEF\xBB\xBF") == 3;
}

QString CsvWriter::quoted(const QString &field, QChar separator)
{
    const bool needsQuotes = field.contains(separator) || field.contains(u'"')
                             || field.contains(u'\r') || field.contains(u'\n');
    if (!needsQuotes)
        return field;
    QString escaped = field;
    escaped.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + escaped + u'"';
}

QString CsvWriter::asSpreadsheetText(const QString &field)
{
    static const QRegularExpression plainNumber(QStringLiteral("^[+-]?[0-9]+([.,][0-9]+)?$"));
    if (field.isEmpty() || !QStringView(u"=+-@\t\r").contains(field.front())
        || plainNumber.match(field).hasMatch())
        return field;
    return u'\'' + field;
}

bool CsvWriter::writeRow(const QStringList &fields)
{
    QString line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += m_separator;
        line += quoted(m_neutraliseFormulas ? asSpreadsheetText(fields[i]) : fields[i], m_separator);
    }
    line += QStringLiteral("\r\n");
    const QByteArray bytes = line.toUtf8();
    m_ok = m_ok && m_device.write(bytes) == bytes.size();
    return m_ok;
}

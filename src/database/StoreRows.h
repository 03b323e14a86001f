#pragma once

// Pieces shared by the stores of SalesDatabase: the columns of a sale, rows turned into
// records, the bounds of a period. Not for use outside the database folder.

#include "DbRecords.h"
#include "DbResult.h"
#include "Sale.h"
#include "SqlStatement.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

#include <utility>

namespace StoreRows {

using namespace Qt::StringLiterals;

// "NumVente, ReferenceVente, ..." for the 45 columns of a sale.
inline const QByteArray &saleColumnList()
{
    static const QByteArray list = [] {
        QByteArray text;
        for (const char *name : Sale::columnNames())
            text += (text.isEmpty() ? "" : ", ") + QByteArray(name);
        return text;
    }();
    return list;
}

inline const QByteArray &selectSalesFrom()
{
    static const QByteArray sql = "SELECT " + saleColumnList() + " FROM Ventes ";
    return sql;
}

inline QByteArray selectSales(const char *rest)
{
    return selectSalesFrom() + rest;
}

inline Sale saleFromRow(const SqlStatement &row)
{
    Sale sale;
    for (int c = 0; c < Sale::ColumnCount; ++c)
        sale.fields[c] = row.text(c);
    return sale;
}

inline Product productFromRow(const SqlStatement &row)
{
    return {row.integer(0), row.text(1), row.optionalInteger(2), row.text(3), row.text(4)};
}

// The bounds of a month (0..11) or of the whole year (12), compared as "yyyymmdd" texts:
// day 00 and day 32 lie just outside every month.
inline std::pair<QString, QString> periodBounds(const QString &year, int month)
{
    if (month >= 0 && month <= 11) {
        const QString mm = u"%1"_s.arg(month + 1, 2, 10, QChar(u'0'));
        return {year + mm + u"00", year + mm + u"32"};
    }
    return {year + u"0000", year + u"1232"};
}

// Adds a value to a list of distinct values without the blank ones; values differing only
// in letter case or in surrounding blanks are one entry, as the list shows them trimmed.
inline void keepDistinct(const QString &stored, QStringList &values, QSet<QString> &seen)
{
    const QString value = stored.trimmed();
    if (!value.isEmpty() && !seen.contains(value.toCaseFolded())) {
        seen.insert(value.toCaseFolded());
        values << value;
    }
}

} // namespace StoreRows

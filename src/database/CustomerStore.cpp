/*
 * Reads customers from the sales table through the database's read callback: each method binds its
 * parameters, appends one value per row, and turns a failed status into a failure result, so a
 * partial list is never returned. Customers are matched by first and last name under the engine's
 * NOCASE collation; the email is added when whole sales are read. The distinct-value lists are
 * gathered as raw UTF-8 bytes, ordered by lessNoCase to match that collation, then decoded and
 * passed through keepDistinct.
 */
#include "CustomerStore.h"

#include "SalesDatabase.h"
#include "SqlConnection.h"
#include "StoreRows.h"

#include <QSet>

#include <algorithm>

using namespace StoreRows;

namespace {

// The engine's NOCASE order: bytes compared with only A-Z folded to a-z.
bool lessNoCase(const QByteArray &a, const QByteArray &b)
{
    // Casting to unsigned char first keeps bytes above 0x7F positive: byte 0xC3 compares as 195,
    // after every ASCII letter, and not as -61, before them.
    const auto fold = [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : int(byte);
    };
    // Example: "a" and "B" fold to 97 and 98, so "a" comes first, while in plain byte order "B"
    // (66) precedes "a" (97).
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [&](char x, char y) { return fold(x) < fold(y); });
}

} // namespace

DbResult<QList<CustomerName>> CustomerStore::customerNames(NameOrder order)
{
    // Grouping under NOCASE makes "Dupont" and "dupont" one row; the two statements differ only in
    // which name leads the ORDER BY.
    const char *sql =
        order == NameOrder::ByLastName
            ? "SELECT Prenom, Nom FROM Ventes GROUP BY Prenom COLLATE NOCASE, Nom COLLATE NOCASE "
              "ORDER BY Nom COLLATE NOCASE, Prenom COLLATE NOCASE"
            : "SELECT Prenom, Nom FROM Ventes GROUP BY Prenom COLLATE NOCASE, Nom COLLATE NOCASE "
              "ORDER BY Prenom COLLATE NOCASE, Nom COLLATE NOCASE";
    QList<CustomerName> names;
    const DbStatus status = m_db.read(sql, {}, [&](const SqlStatement &row) {
        names.append({row.text(0), row.text(1)});
    });
    if (!status)
        return DbResult<QList<CustomerName>>::failure(status);
    return DbResult<QList<CustomerName>>::success(std::move(names));
}

DbResult<QList<qint64>> CustomerStore::customerSaleNumbers(const QString &lastName,
                                                           const QString &firstName)
{
    QList<qint64> numbers;
    // Parameters bind by position: ?1 is the last name and ?2 the first name, each compared
    // without regard to ASCII case; the numbers come back ascending.
    const DbStatus status = m_db.read(
        "SELECT NumVente FROM Ventes WHERE Nom = ?1 COLLATE NOCASE AND Prenom = ?2 COLLATE "
        "NOCASE ORDER BY NumVente",
        {lastName, firstName}, [&](const SqlStatement &row) { numbers << row.integer(0); });
    if (!status)
        return DbResult<QList<qint64>>::failure(status);
    return DbResult<QList<qint64>>::success(std::move(numbers));
}

DbResult<QList<Purchase>> CustomerStore::customerPurchases(const QString &lastName,
                                                           const QString &firstName)
{
    QList<Purchase> purchases;
    const DbStatus status =
        m_db.read("SELECT NumVente, DesignationProduit FROM Ventes WHERE Nom = ?1 COLLATE NOCASE "
                  "AND Prenom = ?2 COLLATE NOCASE ORDER BY NumVente",
                  {lastName, firstName}, [&](const SqlStatement &row) {
                      purchases.append({row.integer(0), row.text(1)});
                  });
    if (!status)
        return DbResult<QList<Purchase>>::failure(status);
    return DbResult<QList<Purchase>>::success(std::move(purchases));
}

DbResult<QList<Sale>> CustomerStore::customerSales(const QString &lastName,
                                                   const QString &firstName, const QString &email)
{
    // Built once, on first use, and kept for every later call, since the filter text never
    // changes.
    static const QByteArray sql =
        selectSales("WHERE Nom = ?1 COLLATE NOCASE AND Prenom = ?2 COLLATE NOCASE AND "
                    "EmailDuClient = ?3 COLLATE NOCASE "
                    "ORDER BY NumVente");
    return m_db.salesOf(sql.constData(), {lastName, firstName, email});
}

DbResult<QList<CustomerStore::CustomerEntry>> CustomerStore::customerList(NameOrder order)
{
    // With min(NumVente), the engine takes Prenom and Nom from the row holding that lowest number,
    // so each entry spells the name as its first sale did.
    const char *sql = order == NameOrder::ByLastName
                          ? "SELECT Prenom, Nom, min(NumVente) FROM Ventes WHERE trim(Prenom) <> "
                            "'' AND trim(Nom) <> '' "
                            "GROUP BY Prenom COLLATE NOCASE, Nom COLLATE NOCASE ORDER BY Nom "
                            "COLLATE NOCASE, Prenom COLLATE NOCASE"
                          : "SELECT Prenom, Nom, min(NumVente) FROM Ventes WHERE trim(Prenom) <> "
                            "'' AND trim(Nom) <> '' "
                            "GROUP BY Prenom COLLATE NOCASE, Nom COLLATE NOCASE ORDER BY Prenom "
                            "COLLATE NOCASE, Nom COLLATE NOCASE";
    QList<CustomerEntry> entries;
    const DbStatus status = m_db.read(sql, {}, [&](const SqlStatement &row) {
        entries.append({row.text(0), row.text(1), row.integer(2)});
    });
    if (!status)
        return DbResult<QList<CustomerEntry>>::failure(status);
    return DbResult<QList<CustomerEntry>>::success(std::move(entries));
}

DbResult<QStringList> CustomerStore::FillDistinctList(DistinctColumn column)
{
    // Each statement walks the column's index from one distinct value to the next with a
    // seek, so the cost follows the number of distinct values (a few hundred cities), not
    // the number of sales.
    const char *sql = nullptr;
    // Each case runs the same recursive walk: it starts at the column's minimum, then repeatedly
    // seeks the next value strictly greater. A step that finds none yields null, which ends the
    // recursion. For example, the values Lyon, Lyon, Paris give Lyon, then Paris, then stop.
    switch (column) {
    case DistinctColumn::Titles:
        sql = "WITH RECURSIVE d(v) AS (SELECT (SELECT min(CiviliteClient) FROM Ventes) UNION ALL "
              "SELECT (SELECT CiviliteClient FROM Ventes WHERE CiviliteClient > d.v ORDER BY "
              "CiviliteClient "
              "LIMIT 1) FROM d WHERE d.v IS NOT NULL) SELECT v FROM d WHERE v IS NOT NULL";
        break;
    case DistinctColumn::CustomerCurrencies:
        sql = "WITH RECURSIVE d(v) AS (SELECT (SELECT min(MonnaieClient) FROM Ventes) UNION ALL "
              "SELECT (SELECT MonnaieClient FROM Ventes WHERE MonnaieClient > d.v ORDER BY "
              "MonnaieClient "
              "LIMIT 1) FROM d WHERE d.v IS NOT NULL) SELECT v FROM d WHERE v IS NOT NULL";
        break;
    case DistinctColumn::Cities:
        sql = "WITH RECURSIVE d(v) AS (SELECT (SELECT min(Ville) FROM Ventes) UNION ALL "
              "SELECT (SELECT Ville FROM Ventes WHERE Ville > d.v ORDER BY Ville "
              "LIMIT 1) FROM d WHERE d.v IS NOT NULL) SELECT v FROM d WHERE v IS NOT NULL";
        break;
    case DistinctColumn::Countries:
        sql = "WITH RECURSIVE d(v) AS (SELECT (SELECT min(Pays) FROM Ventes) UNION ALL "
              "SELECT (SELECT Pays FROM Ventes WHERE Pays > d.v ORDER BY Pays "
              "LIMIT 1) FROM d WHERE d.v IS NOT NULL) SELECT v FROM d WHERE v IS NOT NULL";
        break;
    }
    // The values come in byte order; the list is in the engine's NOCASE order, values
    // equal but for case staying in byte order.
    QList<QByteArray> stored;
    const DbStatus status = m_db.read(sql, {}, [&](const SqlStatement &row) {
        // The raw bytes are kept instead of a QString, so the sort below compares exactly what the
        // engine stored.
        const std::string_view bytes = row.utf8(0);
        stored << QByteArray(bytes.data(), qsizetype(bytes.size()));
    });
    if (!status)
        return DbResult<QStringList>::failure(status);
    // The sort is stable, so values equal but for case keep the engine's byte order: "Paris" (P is
    // 80) stays before "paris".
    std::stable_sort(stored.begin(), stored.end(), lessNoCase);
    QStringList values;
    QSet<QString> seen;
    // seen lives across the whole loop, so every keepDistinct call gets the set that the earlier
    // values filled.
    for (const QByteArray &bytes : stored)
        keepDistinct(QString::fromUtf8(bytes), values, seen);
    return DbResult<QStringList>::success(values);
}

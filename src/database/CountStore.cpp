#include "CountStore.h"

#include "SalesDatabase.h"
#include "SqlConnection.h"
#include "StoreRows.h"

using namespace StoreRows;

DbResult<qint64> CountStore::countProductSales(const QString &productKey, const QString &year,
                                               int month)
{
    const auto [from, to] = periodBounds(year, month);
    qint64 count = 0;
    const DbStatus status = m_db.read(
        "SELECT count(*) FROM Ventes WHERE DesignationProduit = ?1 AND "
        "DateAchat > ?2 AND DateAchat < ?3",
        {productKey.trimmed(), from, to}, [&](const SqlStatement &row) { count = row.integer(0); });
    if (!status)
        return DbResult<qint64>::failure(status);
    return DbResult<qint64>::success(count);
}

DbResult<QHash<QString, qint64>> CountStore::countSalesByProduct(const QString &year, int month)
{
    const auto [from, to] = periodBounds(year, month);
    QHash<QString, qint64> counts;
    const DbStatus status = m_db.read(
        "SELECT DesignationProduit, count(*) FROM Ventes WHERE DateAchat > ?1 AND DateAchat < ?2 "
        "GROUP BY DesignationProduit",
        {from, to}, [&](const SqlStatement &row) { counts.insert(row.text(0), row.integer(1)); });
    if (!status)
        return DbResult<QHash<QString, qint64>>::failure(status);
    return DbResult<QHash<QString, qint64>>::success(std::move(counts));
}

DbResult<QList<std::pair<QString, qint64>>> CountStore::countSalesPerProduct(const QString &year,
                                                                             int month)
{
    const auto [from, to] = periodBounds(year, month);
    QList<std::pair<QString, qint64>> counts;
    const DbStatus status =
        m_db.read("SELECT p.Nom, (SELECT count(*) FROM Ventes v WHERE "
                  "v.DesignationProduit = CAST(p.NProd AS TEXT) "
                  "AND v.DateAchat > ?1 AND v.DateAchat < ?2) FROM Produits p ORDER "
                  "BY p.Nom COLLATE NOCASE, p.NProd",
                  {from, to}, [&](const SqlStatement &row) {
                      counts.append({row.text(0), row.integer(1)});
                  });
    if (!status)
        return DbResult<QList<std::pair<QString, qint64>>>::failure(status);
    return DbResult<QList<std::pair<QString, qint64>>>::success(std::move(counts));
}

DbResult<QStringList> CountStore::FillYearList(int currentYear)
{
    // Walks the date index one year at a time: each step seeks the first date past the year
    // just found, so the cost grows with the number of years, not of sales. The walk stays
    // inside the engine, on the stored bytes: a date that is not valid UTF-8 would not come
    // back the same through a QString. Each step moves strictly past the date it found, so
    // the walk ends whatever the file holds. Only texts are dates, as for the grid's filter.
    static const char *sql = R"(
WITH RECURSIVE walk(date) AS (
  SELECT (SELECT min(DateAchat) FROM Ventes WHERE DateAchat >= '' AND DateAchat < x'')
  UNION ALL
  SELECT (SELECT min(DateAchat) FROM Ventes
          WHERE DateAchat > max(walk.date, CASE WHEN length(walk.date) > 4
                                                THEN substr(walk.date, 1, 4) || char(1114111)
                                                ELSE walk.date END)
            AND DateAchat < x'')
  FROM walk WHERE walk.date IS NOT NULL
)
SELECT date FROM walk WHERE date IS NOT NULL AND length(date) > 4)";
    QStringList years;
    const DbStatus status = m_db.read(sql, {}, [&](const SqlStatement &row) {
        const QString year = row.text(0).left(4);
        if (!years.contains(year))
            years << year;
    });
    if (!status)
        return DbResult<QStringList>::failure(status);
    if (years.isEmpty())
        years << QString::number(currentYear);
    return DbResult<QStringList>::success(years);
}

/*
 * Reads and writes the Produits and TypeProduit tables through the SalesDatabase's read, run and
 * change calls. Reads collect rows through a callback, and a failed status discards whatever was
 * collected. Writes run inside m_db.change tagged SalesChange::Catalogue. Inserts fetch their next
 * number inside the same change, so the number and its row are written in one step. A lookup by
 * key gives an empty optional on success when no row matches, so callers can tell an absent record
 * from a failure.
 */
#include "CatalogueStore.h"

#include "SalesDatabase.h"
#include "SqlConnection.h"
#include "StoreRows.h"

#include <QSet>

using namespace Qt::StringLiterals;
using namespace StoreRows;

namespace {

// query runs an SQL read and calls the given callback for each row; keepDistinct, with the seen
// set, collects the first column of each row into values.
DbResult<QStringList> distinctTexts(
    const std::function<DbStatus(const std::function<void(const SqlStatement &)> &)> &query)
{
    QStringList values;
    QSet<QString> seen;
    const DbStatus status =
        query([&](const SqlStatement &row) { keepDistinct(row.text(0), values, seen); });
    if (!status)
        return DbResult<QStringList>::failure(status);
    return DbResult<QStringList>::success(values);
}

} // namespace

DbResult<qint64> CatalogueStore::nextProductNumber()
{
    return m_db.nextNumber("SELECT max(NProd) FROM Produits");
}

DbResult<qint64> CatalogueStore::nextTypeNumber()
{
    return m_db.nextNumber("SELECT max(NTProd) FROM TypeProduit");
}

DbResult<QStringList> CatalogueStore::FillProductValueList(ProductValue which)
{
    // Both queries sort without regard to case.
    const char *sql = which == ProductValue::Version
                          ? "SELECT DISTINCT Version FROM Produits ORDER BY 1 COLLATE NOCASE"
                          : "SELECT DISTINCT Licence FROM Produits ORDER BY 1 COLLATE NOCASE";
    return distinctTexts(
        [&](const SalesDatabase::RowReader &onRow) { return m_db.read(sql, {}, onRow); });
}

DbResult<QList<Product>> CatalogueStore::products()
{
    QList<Product> list;
    // Names that compare equal are ordered by NProd, so the order is the same on every call.
    const DbStatus status =
        m_db.read("SELECT NProd, Nom, CouleurLigne, Licence, Version FROM Produits "
                  "ORDER BY Nom COLLATE NOCASE, NProd",
                  {}, [&](const SqlStatement &row) { list << productFromRow(row); });
    if (!status)
        return DbResult<QList<Product>>::failure(status);
    return DbResult<QList<Product>>::success(std::move(list));
}

DbResult<std::optional<Product>> CatalogueStore::product(qint64 number)
{
    std::optional<Product> found;
    const DbStatus status = m_db.read(
        "SELECT NProd, Nom, CouleurLigne, Licence, Version FROM Produits WHERE NProd = ?1",
        {number}, [&](const SqlStatement &row) { found = productFromRow(row); });
    if (!status)
        return DbResult<std::optional<Product>>::failure(status);
    return DbResult<std::optional<Product>>::success(std::move(found));
}

DbResult<std::optional<Product>> CatalogueStore::productByName(const QString &name)
{
    std::optional<Product> found;
    const DbStatus status =
        m_db.read("SELECT NProd, Nom, CouleurLigne, Licence, Version FROM Produits WHERE Nom = ?1 "
                  "COLLATE NOCASE "
                  "ORDER BY NProd LIMIT 1",
                  {name}, [&](const SqlStatement &row) { found = productFromRow(row); });
    if (!status)
        return DbResult<std::optional<Product>>::failure(status);
    return DbResult<std::optional<Product>>::success(std::move(found));
}

DbResult<qint64> CatalogueStore::addProduct(const QString &name, qint64 colour)
{
    qint64 number = 0;
    const DbStatus status = m_db.change(
        [&]() -> DbStatus {
            // Reading the maximum inside the change means the number is taken and used in the same
            // step.
            const DbResult<qint64> next = nextProductNumber();
            if (!next)
                return next.status;
            number = next.value;
            // Licence and Version are not set by this insert.
            return m_db.run("INSERT INTO Produits (NProd, Nom, CouleurLigne) VALUES (?1, ?2, ?3)",
                            {number, name, colour});
        },
        SalesChange::Catalogue);
    if (!status)
        return DbResult<qint64>::failure(status);
    // The number is returned only when the whole change succeeded.
    return DbResult<qint64>::success(number);
}

DbStatus CatalogueStore::updateProduct(const Product &changed)
{
    return m_db.change(
        [&]() -> DbStatus {
            // An empty colour is written as NULL.
            const SqlValue colour = changed.colour ? SqlValue(*changed.colour) : SqlValue(nullptr);
            if (DbStatus written = m_db.run(
                    "UPDATE Produits SET Nom = ?2, CouleurLigne = ?3, Licence = ?4, Version = ?5 "
                    "WHERE NProd = ?1",
                    {changed.number, changed.name, colour, changed.licence, changed.version});
                !written)
                return written;
            // No changed row means no product has that number; this is reported as ProductGone
            // with the number and returned as the failure of the change.
            if (m_db.m_connection->changes() == 0)
                return DbStatus::failure(DbMessage::ProductGone, {QString::number(changed.number)});
            return DbStatus::success();
        },
        SalesChange::Catalogue);
}

DbResult<QList<ProductType>> CatalogueStore::types()
{
    QList<ProductType> list;
    const DbStatus status =
        m_db.read("SELECT NTProd, Nom FROM TypeProduit ORDER BY Nom COLLATE NOCASE, NTProd", {},
                  [&](const SqlStatement &row) {
                      // Each row gives a ProductType from its number and its name.
                      list.append({row.integer(0), row.text(1)});
                  });
    if (!status)
        return DbResult<QList<ProductType>>::failure(status);
    return DbResult<QList<ProductType>>::success(std::move(list));
}

DbResult<std::optional<ProductType>> CatalogueStore::type(qint64 number)
{
    std::optional<ProductType> found;
    const DbStatus status = m_db.read("SELECT NTProd, Nom FROM TypeProduit WHERE NTProd = ?1",
                                      {number}, [&](const SqlStatement &row) {
                                          found = ProductType{row.integer(0), row.text(1)};
                                      });
    if (!status)
        return DbResult<std::optional<ProductType>>::failure(status);
    // Success with an empty optional means that no type has that number.
    return DbResult<std::optional<ProductType>>::success(std::move(found));
}

// Follows addProduct: the next type number is taken and inserted in one change, and it is returned
// only on success.
DbResult<qint64> CatalogueStore::addType(const QString &name)
{
    qint64 number = 0;
    const DbStatus status = m_db.change(
        [&]() -> DbStatus {
            const DbResult<qint64> next = nextTypeNumber();
            if (!next)
                return next.status;
            number = next.value;
            return m_db.run("INSERT INTO TypeProduit (NTProd, Nom) VALUES (?1, ?2)",
                            {number, name});
        },
        SalesChange::Catalogue);
    if (!status)
        return DbResult<qint64>::failure(status);
    return DbResult<qint64>::success(number);
}

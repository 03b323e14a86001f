#pragma once

#include "DbRecords.h"
#include "DbResult.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class SalesDatabase;

// The catalogue (tables Produits and TypeProduit) of a SalesDatabase, on its connection:
// every change joins the base's open transaction, or runs in one of its own.
class CatalogueStore
{
public:
    explicit CatalogueStore(SalesDatabase &database) : m_db(database) {}
    CatalogueStore(const CatalogueStore &) = delete;
    CatalogueStore &operator=(const CatalogueStore &) = delete;

    // Next key: the column's maximum + 1, or 1 when the table is empty.
    DbResult<qint64> nextProductNumber();
    DbResult<qint64> nextTypeNumber();

    // The distinct non-blank versions (or licence kinds) of Produits. The caller selects
    // its stored position.
    enum class ProductValue
    {
        Version,
        Licence
    };
    DbResult<QStringList> FillProductValueList(ProductValue which);

    // Products, ordered by name.
    DbResult<QList<Product>> products();
    DbResult<std::optional<Product>> product(qint64 number);
    DbResult<std::optional<Product>> productByName(const QString &name);
    // Adds a product with the next number; gives that number.
    DbResult<qint64> addProduct(const QString &name, qint64 colour = Product::DefaultColour);
    // Rewrites name, colour, licence and version of the product with the same number.
    DbStatus updateProduct(const Product &product);

    // Product types, ordered by name.
    DbResult<QList<ProductType>> types();
    DbResult<std::optional<ProductType>> type(qint64 number);
    DbResult<qint64> addType(const QString &name);

private:
    SalesDatabase &m_db;
};

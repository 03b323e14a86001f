#pragma once

#include "DbResult.h"
#include "GridSale.h"
#include "Sale.h"
#include "SqlStatement.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class SalesDatabase;

// The sales (table Ventes) of a SalesDatabase, on its connection: every change joins the
// base's open transaction, or runs in one of its own.
class SaleStore
{
public:
    explicit SaleStore(SalesDatabase &database) : m_db(database) {}
    SaleStore(const SaleStore &) = delete;
    SaleStore &operator=(const SaleStore &) = delete;

    // Next key: the highest NumVente + 1, or 1 when there is no sale.
    DbResult<qint64> nextSaleNumber();

    // The trimmed path attached to a sale; empty when the sale or the path is missing.
    enum class SaleFile
    {
        Document,
        Licence
    };
    DbResult<QString> ReadSaleFile(qint64 saleNumber, SaleFile which = SaleFile::Document);

    // The main grid's read: the sales the filter keeps, by ascending date, each with its
    // type's and product's names and its product's colour.
    DbStatus readGridSales(const SalesFilter &filter, const std::function<void(GridSale &&)> &sink);
    // The statement that read runs for a filter; ?1 is the channel, ?2 and ?3 the bounds of
    // the month ("yyyymm00", "yyyymm32"). For measurements beside the engine's own shell.
    static QByteArray gridStatement(const SalesFilter &filter);

    // The grid's read in parts, for a grid that keeps only what orders and groups its rows.
    // Every GridSale below is made as readGridSales makes it; what was not asked stays null.
    //
    // The keys: the number, the type's name, the date and the product (key, name, colour)
    // of each sale the filter keeps, in readGridSales' order.
    DbStatus readGridKeys(const SalesFilter &filter, const std::function<void(GridSale &&)> &sink);
    // The number and these parts of each sale the filter keeps, in no set order.
    enum GridPart : unsigned
    {
        ReferencePart = 1,
        NamesPart = 2, // last and first names
        EmailPart = 4,
        AddressPart = 8,
        GrossPart = 16, // with the currency
        NetPart = 32,   // with the currency
    };
    DbStatus readGridParts(const SalesFilter &filter, unsigned parts,
                           const std::function<void(GridSale &&)> &sink);
    // Whole rows of readGridSales for the sales with these numbers, in no set order; a number
    // that is no longer there gives no row.
    DbStatus readGridSalesByNumber(const QList<qint64> &numbers,
                                   const std::function<void(GridSale &&)> &sink);

    DbResult<std::optional<Sale>> readSale(qint64 saleNumber);
    // Every sale by ascending number (export, checks).
    DbStatus readAllSales(const std::function<void(Sale &&)> &sink);
    // The same rows as the engine's UTF-8 texts, for writers that need no QString (export):
    // the row's columns are in Sale's order and valid only during the call.
    DbStatus readAllSalesUtf8(const std::function<void(const SqlStatement &)> &onRow);
    // The sales of one channel ("1" the web shop, "0" any other), by ascending number.
    DbStatus readSalesOfChannel(const QString &channel, const std::function<void(Sale &&)> &sink);
    // Adds a sale with the next number (its own number is ignored); gives that number.
    DbResult<qint64> addSale(const Sale &sale);
    // Adds several sales with consecutive new numbers in one transaction; gives the first.
    DbResult<qint64> addSales(const QList<Sale> &sales);
    // Rewrites the sale with the same NumVente; a failure when it is gone.
    DbStatus updateSale(const Sale &sale);
    DbStatus updateSales(const QList<Sale> &sales);
    // Deletes the sale with that number; a missing number changes nothing.
    DbStatus SupprimerVente(qint64 saleNumber);
    // Deletes every sale; products and types stay.
    DbStatus emptySales();
    // A sale already stored with the same identity, the first by product number. E-mail
    // addresses match without regard to case.
    DbResult<std::optional<Sale>> findImportedSale(const QString &email, const QString &date,
                                                   const QString &time, const QString &productKey);

private:
    // Runs one of the grid's statements: the filter's parameters are bound unless
    // `bindFilter` is false, then `bind` binds the rest.
    DbStatus readGrid(const QByteArray &sql, const SalesFilter *filter,
                      const std::function<void(SqlStatement &)> &bind,
                      const std::function<void(GridSale &&)> &sink);
    DbStatus writeSale(SqlStatement &statement, const Sale &sale);

    SalesDatabase &m_db;
};

#pragma once

#include "DbResult.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

class SalesDatabase;

// The figures read from the sales of a SalesDatabase: sales per product and period, and
// the years that have sales.
class CountStore
{
public:
    explicit CountStore(SalesDatabase &database) : m_db(database) {}
    CountStore(const CountStore &) = delete;
    CountStore &operator=(const CountStore &) = delete;

    // The sales of one product (its number as stored in DesignationProduit) in one year,
    // or in one month of it (0..11; 12 for the whole year).
    DbResult<qint64> countProductSales(const QString &productKey, const QString &year,
                                       int month = 12);
    // The same count for every product at once: product number as stored -> sales.
    DbResult<QHash<QString, qint64>> countSalesByProduct(const QString &year, int month = 12);
    // Every product by name with that count, in one statement that seeks each product's
    // sales in the (product, date) index: the monthly chart's figures.
    DbResult<QList<std::pair<QString, qint64>>> countSalesPerProduct(const QString &year,
                                                                     int month = 12);

    // The years (first four characters) of the sale dates longer than four characters, each
    // once; the current year alone when there is none. The caller selects its stored position.
    DbResult<QStringList> FillYearList(int currentYear = QDate::currentDate().year());

private:
    SalesDatabase &m_db;
};

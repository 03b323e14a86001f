#pragma once

#include "DbRecords.h"
#include "DbResult.h"
#include "Sale.h"

#include <QList>
#include <QString>
#include <QStringList>

class SalesDatabase;

// The customers as the sales name them (names match without regard to case), and the
// distinct values of the customers' columns, read on a SalesDatabase's connection.
class CustomerStore
{
public:
    explicit CustomerStore(SalesDatabase &database) : m_db(database) {}
    CustomerStore(const CustomerStore &) = delete;
    CustomerStore &operator=(const CustomerStore &) = delete;

    enum class NameOrder
    {
        ByLastName,
        ByFirstName
    };
    DbResult<QList<CustomerName>> customerNames(NameOrder order = NameOrder::ByLastName);
    DbResult<QList<qint64>> customerSaleNumbers(const QString &lastName, const QString &firstName);
    DbResult<QList<Purchase>> customerPurchases(const QString &lastName, const QString &firstName);
    DbResult<QList<Sale>> customerSales(const QString &lastName, const QString &firstName,
                                        const QString &email);
    // The customers list in one grouped read: each distinct (first name, name) pair, both
    // non-blank, with the lowest NumVente of its sales.
    struct CustomerEntry
    {
        QString firstName;
        QString lastName;
        qint64 firstSale = 0;
    };
    DbResult<QList<CustomerEntry>> customerList(NameOrder order = NameOrder::ByLastName);

    // The distinct values of one column of Ventes that are neither null nor blank, trimmed,
    // each once whatever its letter case, sorted without regard to (ASCII) letter case.
    enum class DistinctColumn
    {
        Titles,
        CustomerCurrencies,
        Cities,
        Countries
    };
    DbResult<QStringList> FillDistinctList(DistinctColumn column);

private:
    SalesDatabase &m_db;
};

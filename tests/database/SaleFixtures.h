#pragma once

#include "SalesDatabase.h"

#include <QTest>

using namespace Qt::StringLiterals;

// A sale with the columns the tests look at; every other column stays null.
struct SaleFields
{
    QString date = {};
    QString lastName = u"Martin"_s;
    QString firstName = u"Anne"_s;
    QString email = u"anne@example.com"_s;
    QString product = u"1"_s;
    QString channel = u"1"_s;
    QString type = u"1"_s;
    QString reference = {};
};

inline Sale makeSale(const SaleFields &fields)
{
    Sale sale;
    sale[Sale::DateAchat] = fields.date;
    sale[Sale::Nom] = fields.lastName;
    sale[Sale::Prenom] = fields.firstName;
    sale[Sale::EmailDuClient] = fields.email;
    sale[Sale::DesignationProduit] = fields.product;
    sale[Sale::Partenaire] = fields.channel;
    sale[Sale::TypeProduit] = fields.type;
    sale[Sale::ReferenceVente] = fields.reference;
    return sale;
}

// Adds the sales and fails the test on any error; gives the numbers in order.
inline QList<qint64> addAll(SalesDatabase &db, const QList<Sale> &sales)
{
    QList<qint64> numbers;
    for (const Sale &sale : sales) {
        const DbResult<qint64> added = db.sales().addSale(sale);
        if (!added)
            QTest::qFail(qPrintable(added.status.message.defaultText()), __FILE__, __LINE__);
        numbers << added.value;
    }
    return numbers;
}

inline QStringList gridReferences(SalesDatabase &db, const SalesFilter &filter)
{
    QStringList references;
    const DbStatus status =
        db.sales().readGridSales(filter, [&](GridSale &&sale) { references << sale.reference; });
    // A failed read fails the test: an empty list must not pass for "no sale".
    if (!status)
        QTest::qFail(qPrintable(status.message.defaultText()), __FILE__, __LINE__);
    return references;
}

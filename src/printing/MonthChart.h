#pragma once

#include "DbResult.h"

#include <QList>
#include <QString>

class SalesDatabase;

// The monthly chart's figures: every product of the catalogue in name order with its
// number of sales in one month of a year, or in the whole year. Sales of every channel
// count; a product without sales in the period counts 0.
class MonthChart
{
public:
    struct Column
    {
        QString name;
        qint64 count = 0;

        // What the legend shows: "name  (count)".
        QString label() const;
        friend bool operator==(const Column &, const Column &) = default;
    };

    // month: 0..11 for January..December, 12 for the whole year; year: four digits.
    // One statement for all the products.
    static DbResult<QList<Column>> columns(SalesDatabase &database, const QString &year, int month);
};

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

    // The count axis: from 0 to `top` in steps of `step`, both whole numbers, `top` at
    // least the highest count (and 1), about ten steps at most (1, 2, 5, 10, 20, 50...).
    struct Scale
    {
        qint64 top = 1;
        qint64 step = 1;
        friend bool operator==(const Scale &, const Scale &) = default;
    };
    static Scale countScale(qint64 highest);

    // month: 0..11 for January..December, 12 for the whole year; year: four digits.
    // One statement for all the products.
    static DbResult<QList<Column>> columns(SalesDatabase &database, const QString &year, int month);
};

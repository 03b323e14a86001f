#pragma once

#include <QString>

// What the sales list printout reads of a grid: rows count from 1 in display order, columns
// from 1. A level-1 row is a product-type heading; a level-2 row is either the heading of
// a value of the grouped column or one sale.
class PrintableList
{
public:
    virtual ~PrintableList() = default;

    virtual int rowCount() const = 0;
    virtual int level(int row) const = 0;
    virtual bool isHeading(int row) const = 0;
    virtual QString cellText(int row, int column) const = 0;
    virtual QString headerText(int column) const = 0;
};

#pragma once

#include "DbStatus.h"
#include "GridSale.h"

#include <QList>

#include <functional>
#include <memory>

// Where a sales grid that keeps only what orders and groups its rows (numbers, types,
// products, dates) finds the rest of its sales' texts.
class SalesGridSource
{
public:
    virtual ~SalesGridSource() = default;

    // Whole rows of these sales, in any order; a sale that is gone gives none.
    virtual DbStatus readSales(const QList<qint64> &numbers,
                               const std::function<void(GridSale &&)> &sink) = 0;
    // The number and some parts (SaleStore::GridPart) of every sale of the grid, in any order.
    virtual DbStatus readParts(unsigned parts, const std::function<void(GridSale &&)> &sink) = 0;
    // A source of the same sales that shares nothing with this one, for a copy of the grid
    // read on another thread.
    virtual std::unique_ptr<SalesGridSource> another() const = 0;
};

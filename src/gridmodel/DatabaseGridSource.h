#pragma once

#include "SalesDatabase.h"
#include "SalesGridSource.h"

#include <memory>

// The texts of a grid's sales from the base, through a read connection of the grid's own:
// opened at the first read, on the thread that reads, from the base's reader factory. The
// filter is the one the grid's keys were read with.
class DatabaseGridSource : public SalesGridSource
{
public:
    DatabaseGridSource(SalesDatabase::ReaderFactory readers, SalesFilter filter);
    ~DatabaseGridSource() override;

    DbStatus readSales(const QList<qint64> &numbers,
                       const std::function<void(GridSale &&)> &sink) override;
    DbStatus readParts(unsigned parts, const std::function<void(GridSale &&)> &sink) override;
    std::unique_ptr<SalesGridSource> another() const override;

private:
    SalesDatabase &database();

    SalesDatabase::ReaderFactory m_readers;
    SalesFilter m_filter;
    std::unique_ptr<SalesDatabase> m_database;
};

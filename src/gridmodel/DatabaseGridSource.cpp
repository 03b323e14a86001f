/*
 * Gives a grid the texts of its sales from the database. Each read goes to the sales store,
 * through a connection that the reader factory makes on first use. another() builds a twin with
 * the same factory and filter, and that twin opens a connection of its own.
 */
#include "DatabaseGridSource.h"

DatabaseGridSource::DatabaseGridSource(SalesDatabase::ReaderFactory readers, SalesFilter filter)
    : m_readers(std::move(readers)), m_filter(std::move(filter))
{
}

DatabaseGridSource::~DatabaseGridSource() = default;

SalesDatabase &DatabaseGridSource::database()
{
    // The connection is made at the first read, on the thread doing it, and then used for every
    // later read.
    if (!m_database)
        m_database = m_readers();
    return *m_database;
}

DbStatus DatabaseGridSource::readSales(const QList<qint64> &numbers,
                                       const std::function<void(GridSale &&)> &sink)
{
    return database().sales().readGridSalesByNumber(numbers, sink);
}

DbStatus DatabaseGridSource::readParts(unsigned parts, const std::function<void(GridSale &&)> &sink)
{
    return database().sales().readGridParts(m_filter, parts, sink);
}

std::unique_ptr<SalesGridSource> DatabaseGridSource::another() const
{
    return std::make_unique<DatabaseGridSource>(m_readers, m_filter);
}

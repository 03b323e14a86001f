/*
 * Turns the grid's selection into command states and a status-bar text. update enables the
 * one-sale commands only for a sale number above zero, and each send command only when the
 * database names a file that exists on disk. updateForBackground turns off modify, delete and
 * envelope and leaves the other commands as they were.
 */
#include "RowActions.h"

#include "CommandKeys.h"
#include "CommandRegistry.h"
#include "SalesDatabase.h"
#include "cBugList.h"

#include <QFileInfo>

RowActions::RowActions(const cBugList &grid, CommandRegistry &commands, SalesDatabase &database)
    : m_grid(grid), m_commands(commands), m_database(database)
{
}

QString RowActions::update()
{
    using namespace CommandKeys;
    const int row = m_grid.selectedRow();
    const qint64 sale = m_grid.selectedSaleNumber();
    m_commands.setEnabled(AddSale, true);
    for (const QString &key : {ModifySale, DeleteSale, GenerateLicence, Envelope})
        m_commands.setEnabled(key, sale > 0);
    m_commands.setEnabled(SendDocument, sale > 0 && fileSendable(sale, false));
    m_commands.setEnabled(SendLicence, sale > 0 && fileSendable(sale, true));
    // The commands are set before this test, so even with no selected row they match the grid.
    if (row <= 0)
        return {};
    return m_grid.statusText(row, m_commands.caption(m_grid.sortKey()));
}

void RowActions::updateForBackground()
{
    using namespace CommandKeys;
    m_commands.setEnabled(AddSale, true);
    for (const QString &key : {ModifySale, DeleteSale, Envelope})
        m_commands.setEnabled(key, false);
}

// A file can be sent when the sale names one and it is there.
bool RowActions::fileSendable(qint64 saleNumber, bool licence) const
{
    const DbResult<QString> path = m_database.sales().ReadSaleFile(
        saleNumber, licence ? SalesDatabase::SaleFile::Licence : SalesDatabase::SaleFile::Document);
    // A failed read, an empty path or a missing file each leave the command disabled.
    return path && !path.value.isEmpty() && QFileInfo::exists(path.value);
}

/*
 * Runs one step of the grid search: each call resumes at m_nextRow, stops at the first row whose
 * ticked columns match, and on reaching the end resets to row 1, reporting Finished or NotFound.
 */
#include "SaleSearch.h"

#include <algorithm>

bool SaleSearch::matches(const QString &cell, const QString &term, Where where)
{
    const QString text = cell.toLower();
    const QString wanted = term.toLower();
    switch (where) {
    case Where::AtStart:
        return text.startsWith(wanted);
    case Where::AtEnd:
        return text.endsWith(wanted);
    case Where::Anywhere:
        return text.contains(wanted);
    }
    // Reached only for a value outside the three named ones.
    return false;
}

SaleSearch::Outcome SaleSearch::searchNext(const QString &term, Where where, const Columns &columns,
                                           int rowCount, const CellText &cellText)
{
    // Only the term is trimmed; the cells are compared as they stand.
    const QString wanted = term.trimmed();
    if (wanted.isEmpty())
        return Outcome::NoTerm;
    if (std::find(columns.begin(), columns.end(), true) == columns.end())
        return Outcome::NoColumn;

    m_foundRow = 0;
    // Starting at row 1 means a miss covered every row, hence NotFound rather than Finished.
    const bool fromTheTop = m_nextRow == 1;
    // With ten rows and a match on row 4: found 4 and next 5; a later miss from 5 gives Finished.
    for (int row = m_nextRow; row <= rowCount && m_foundRow == 0; ++row) {
        // Every ticked column of the row is tested, as the matching row is the same.
        for (int column = 0; column < ColumnCount; ++column) {
            if (columns[size_t(column)] && matches(cellText(row, column + 1), wanted, where)) {
                m_foundRow = row;
                m_nextRow = row + 1;
            }
        }
    }
    if (m_foundRow > 0)
        return Outcome::Found;
    m_nextRow = 1;
    return fromTheTop ? Outcome::NotFound : Outcome::Finished;
}

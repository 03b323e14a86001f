#pragma once

#include <QString>

#include <array>
#include <functional>

// The search of the sales grid, without its window: each call looks for the next row
// whose ticked columns hold the term, from the row after the previous match. Rows count
// from 1, columns from 1 to 7 (ticked column i is grid column i + 1).
class SaleSearch
{
public:
    enum class Where
    {
        AtStart = 0,
        AtEnd = 1,
        Anywhere = 2
    };
    enum class Outcome
    {
        NoTerm,   // the term is blank: nothing searched
        NoColumn, // no column ticked: nothing searched
        Found,    // foundRow() matches; the next search starts after it
        Finished, // no further row matches; the next search starts again at row 1
        NotFound, // no row at all matches; the next search starts again at row 1
    };
    static constexpr int ColumnCount = 7;
    using Columns = std::array<bool, ColumnCount>;
    using CellText = std::function<QString(int row, int column)>;

    // Without regard to case; the cell is taken as it stands, blanks included.
    static bool matches(const QString &cell, const QString &term, Where where);

    Outcome searchNext(const QString &term, Where where, const Columns &columns, int rowCount,
                       const CellText &cellText);

    int nextRow() const { return m_nextRow; }
    // The last row that matched in the last search; 0 when none did.
    int foundRow() const { return m_foundRow; }

private:
    int m_nextRow = 1;
    int m_foundRow = 0;
};

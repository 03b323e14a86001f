#pragma once

#include <QString>

// What a secondary window may read of the main window's sales grid: rows count from 1 to
// rowCount() in display order (group rows included), columns from 1 to 11. Column 11 of a
// sale row holds its NumVente.
class SalesGridView
{
public:
    virtual ~SalesGridView() = default;

    virtual int rowCount() const = 0;
    virtual bool isSaleRow(int row) const = 0;
    // NumVente of a sale row; 0 for a group row or a row out of range.
    virtual qint64 saleNumber(int row) const = 0;
    virtual QString cellText(int row, int col) const = 0;
    // 0 when no row is selected.
    virtual int selectedRow() const = 0;

    // The sale of the selected row; 0 when no sale row is selected.
    qint64 selectedSaleNumber() const
    {
        const int row = selectedRow();
        return row > 0 && isSaleRow(row) ? saleNumber(row) : 0;
    }
};

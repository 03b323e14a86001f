#pragma once

#include "SalesGridView.h"

#include <QList>
#include <QStringList>

using namespace Qt::StringLiterals;

// A main grid as a list of rows: a row with a sale number is a sale row, one without a
// group row. Columns 1 to 11 as shown.
struct GridStub : SalesGridView
{
    struct Row
    {
        qint64 sale = 0;
        QStringList cells; // columns 1.. as shown
    };
    QList<Row> rows;
    int selected = 0;

    // A sale row: customer (column 4), e-mail (5), product (6).
    void addSale(qint64 sale, const QString &customer, const QString &email, const QString &product)
    {
        rows.append({sale,
                     {u"R%1"_s.arg(sale), u"Logiciel"_s, u"01/12/2026"_s, customer, email, product,
                      u"1 Rue Haute"_s, u"25.00"_s, u"20.00"_s, QString(), QString::number(sale)}});
    }
    void addGroup(const QString &title) { rows.append({0, {title}}); }

    int rowCount() const override { return int(rows.size()); }
    bool isSaleRow(int row) const override { return saleNumber(row) > 0; }
    qint64 saleNumber(int row) const override
    {
        return row >= 1 && row <= rows.size() ? rows[row - 1].sale : 0;
    }
    QString cellText(int row, int col) const override
    {
        if (row < 1 || row > rows.size() || col < 1 || col > rows[row - 1].cells.size())
            return {};
        return rows[row - 1].cells[col - 1];
    }
    int selectedRow() const override { return selected; }
};

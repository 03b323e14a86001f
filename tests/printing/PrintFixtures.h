/*
 * A PrintableList fixture that a test builds by chaining type, group and sale, each of which
 * appends one Row with a level, a heading flag and nine cells. The overrides take row and column
 * numbers that start at 1 and turn them into list indexes that start at 0.
 */
#pragma once

#include "PrintableList.h"

#include <QStringList>

#include <vector>

using namespace Qt::StringLiterals;

// A grid of rows written out by hand: product-type headings, headings of the grouped
// column and sales, with the grid's own column headers.
class TableList : public PrintableList
{
public:
    struct Row
    {
        int level;
        bool heading;
        QStringList cells; // columns 1 to 9
    };

    QStringList headers = {
        u"Référence"_s,  u"Type de Produit "_s, u"Date de Vente "_s, u"Nom, prénom du client"_s,
        u"Email"_s,      u"Produit"_s,          u"Adresse"_s,        u"Montant Brut"_s,
        u"Montant Net"_s};
    std::vector<Row> rows;

    TableList &type(const QString &name)
    {
        // A product-type heading is level 1, with the name in column 2 and the other eight cells
        // empty.
        rows.push_back({1, true, cellsWith(2, name)});
        return *this;
    }
    TableList &group(int column, const QString &value)
    {
        // A heading of the grouped column is level 2, with its value in the given column, which
        // must be from 1 to 9.
        rows.push_back({2, true, cellsWith(column, value)});
        return *this;
    }
    // A sale: reference, type, date, customer, e-mail, product.
    TableList &sale(const QStringList &firstSix)
    {
        QStringList cells = firstSix;
        // Pads short input to nine cells so the amount columns read as empty; longer input is kept
        // as it is.
        while (cells.size() < 9)
            cells.append(QString());
        rows.push_back({2, false, cells});
        return *this;
    }

    int rowCount() const override { return int(rows.size()); }
    // A row of 0 or above rowCount indexes outside the vector.
    int level(int row) const override { return rows[size_t(row - 1)].level; }
    bool isHeading(int row) const override { return rows[size_t(row - 1)].heading; }
    QString cellText(int row, int column) const override
    {
        // value returns an empty string for a column past the end of the list instead of failing.
        return rows[size_t(row - 1)].cells.value(column - 1);
    }
    QString headerText(int column) const override { return headers.value(column - 1); }

private:
    static QStringList cellsWith(int column, const QString &value)
    {
        // QStringList(9) holds nine empty strings; a column outside 1 to 9 writes outside the
        // list.
        QStringList cells(9);
        cells[column - 1] = value;
        return cells;
    }
};

#pragma once

#include "DbStatus.h"

#include <QAbstractListModel>
#include <QColor>
#include <QList>

class QTreeView;
class SalesDatabase;

// The products window's grid: one row per product of Produits, in the order of the names,
// each showing the product's name on its row colour. A name or colour changed here stays
// on the row until the window's "Valider" writes it. Rows count from 0.
class CProduits : public QAbstractListModel
{
    Q_OBJECT
public:
    // Red 225, green 237, blue 226: the colour of a product that has none.
    static QColor defaultColour() { return QColor(225, 237, 226); }

    explicit CProduits(QObject *parent = nullptr);

    // Gives the grid this model and the sales grid's look, with its one column.
    void Initialise(QTreeView *grd);
    // Reads every product again. A failed read leaves the rows as they were.
    DbStatus FillProductGrid(SalesDatabase &database);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // NProd of a row; 0 out of range.
    qint64 productNumber(int row) const;
    QString text(int row) const;
    QColor colour(int row) const;
    void setText(int row, const QString &text);
    void setColour(int row, const QColor &colour);

private:
    struct Row
    {
        qint64 number = 0;
        QString name;
        QColor colour;
    };
    bool valid(int row) const { return row >= 0 && row < m_rows.size(); }

    QList<Row> m_rows;
};

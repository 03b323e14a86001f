#pragma once

#include "DbStatus.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QList>

class SalesDatabase;

// The purchases of one customer: column 0 the product's name, column 1 (hidden in the
// window) the sale number, both on the product's row colour. Rows count from 0, by sale
// number.
class CProduitsClients : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit CProduitsClients(QObject *parent = nullptr);

    // Reads the purchases of the customer (names match without regard to case). A failed
    // read leaves the rows as they were.
    DbStatus load(SalesDatabase &database, const QString &lastName, const QString &firstName);
    void clear();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    void setHeaders(const QString &product, const QString &sale) { m_headers = {product, sale}; }

    QString productName(int row) const;
    // 0 out of range.
    qint64 saleNumber(int row) const;

private:
    struct Row
    {
        QString product;
        qint64 saleNumber = 0;
        QColor colour;
    };
    QList<Row> m_rows;
    QStringList m_headers{QString(), QString()};
};

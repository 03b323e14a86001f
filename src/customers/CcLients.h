#pragma once

#include "DbStatus.h"
#include "SalesDatabase.h"

#include <QAbstractListModel>
#include <QColor>
#include <QList>

// The customers list: one row per distinct (first name, name) of the sales, both present.
// A row shows "First, NAME" (the first name in proper case) or "NAME, First" when the
// names come first, and keeps the customer's first sale number. Rows take the even and odd
// colours in the order they were read, then are sorted by their text, so the colours are
// not striped after the sort. Rows count from 0.
class CcLients : public QAbstractListModel
{
    Q_OBJECT
public:
    static QColor evenColour() { return QColor(251, 246, 206); }
    static QColor oddColour() { return QColor(225, 237, 226); }
    static constexpr int SaleNumberRole = Qt::UserRole;

    explicit CcLients(QObject *parent = nullptr);

    // Reads the customers again, in one grouped read, and sorts them by their text.
    // A failed read leaves the rows as they were.
    DbStatus load(SalesDatabase &database, bool namesFirst);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    void setHeader(const QString &text) { m_header = text; }

    QString text(int row) const;
    // The customer's first sale; 0 out of range.
    qint64 saleNumber(int row) const;
    // The row whose first sale is this one; -1 when none.
    int rowOfSale(qint64 saleNumber) const;
    // The row of these names, without regard to case (as the list groups them); -1 when none.
    int rowOfCustomer(const QString &firstName, const QString &lastName) const;

private:
    struct Row
    {
        QString text;
        qint64 saleNumber = 0;
        QColor colour;
        QString firstName;
        QString lastName;
    };
    QList<Row> m_rows;
    QString m_header;
};

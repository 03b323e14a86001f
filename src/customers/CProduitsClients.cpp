/*
 * Table model of one customer's purchases. load reads the customer's purchases and then the whole
 * product list, joins them on the product number, builds the new rows apart, and swaps them in
 * inside a model reset. Views read the rows through data and headerData, and callers get a row's
 * product name and sale number by row index.
 */
#include "CProduitsClients.h"

#include "PlainText.h"
#include "SalesDatabase.h"
#include "Units.h"

#include <QHash>

CProduitsClients::CProduitsClients(QObject *parent) : QAbstractTableModel(parent) {}

DbStatus CProduitsClients::load(SalesDatabase &database, const QString &lastName,
                                const QString &firstName)
{
    const auto purchases = database.customers().customerPurchases(lastName, firstName);
    if (!purchases)
        return purchases.status;
    // The products are read once, not once per purchase.
    const auto products = database.catalogue().products();
    if (!products)
        return products.status;
    QHash<QString, Product> byKey;
    for (const Product &product : products.value)
        byKey.insert(QString::number(product.number), product);

    QList<Row> rows;
    for (const Purchase &purchase : purchases.value) {
        // The purchase key is trimmed, so " 12" finds product 12; a key with no product gives a
        // default-constructed Product.
        const Product product = byKey.value(purchase.productKey.trimmed());
        rows.append({product.name, purchase.saleNumber,
                     StoredColour::toQColor(product.colour.value_or(Product::DefaultColour))});
    }
    // Both reads finish before the reset, so any failure returns earlier and leaves the shown rows
    // untouched.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    return DbStatus::success();
}

void CProduitsClients::clear()
{
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

int CProduitsClients::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int CProduitsClients::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant CProduitsClients::data(const QModelIndex &index, int role) const
{
    // Rejects invalid indexes and indexes with a parent, so m_rows is indexed only within range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        return index.column() == 0 ? QVariant(row.product) : QVariant(row.saleNumber);
    case Qt::ToolTipRole:
        // Only the product column has a tooltip.
        return index.column() == 0 ? QVariant(PlainText::toolTip(row.product)) : QVariant();
    case Qt::BackgroundRole:
        return row.colour;
    case Qt::ForegroundRole:
        // The text is always black, whatever the view's palette, because it sits on the row
        // colour.
        return QColor(Qt::black);
    default:
        return {};
    }
}

QVariant CProduitsClients::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal sections 0 and 1 have a title.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 2)
        return m_headers[section];
    return {};
}

QString CProduitsClients::productName(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows[row].product : QString();
}

qint64 CProduitsClients::saleNumber(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows[row].saleNumber : 0;
}

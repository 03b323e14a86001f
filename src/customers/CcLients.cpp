/*
 * List model of customers. load asks the database for a grouped customer list in first-name or
 * last-name order, turns each entry into a display text, gives each row a colour by its read
 * position, sorts the rows by text, and swaps them in inside a model reset. Views read the text,
 * tooltip, colours and the first sale number under SaleNumberRole. Callers find rows by sale
 * number or by names, and read a row's text or sale through accessors that return empty or 0 when
 * the row is out of range.
 */
#include "CcLients.h"

#include "PlainText.h"
#include "ProperCase.h"

#include <algorithm>

CcLients::CcLients(QObject *parent) : QAbstractListModel(parent) {}

DbStatus CcLients::load(SalesDatabase &database, bool namesFirst)
{
    const auto read = database.customers().customerList(
        namesFirst ? SalesDatabase::NameOrder::ByFirstName : SalesDatabase::NameOrder::ByLastName);
    if (!read)
        return read.status;
    QList<Row> rows;
    rows.reserve(read.value.size());
    for (const SalesDatabase::CustomerEntry &entry : read.value) {
        // When names come first, both names are used as read; otherwise only the first name goes
        // through toProperCase.
        const QString text = namesFirst ? entry.lastName + u", " + entry.firstName
                                        : toProperCase(entry.firstName) + u", " + entry.lastName;
        // The colour follows the read order: rows 0, 2, 4 take the even colour and rows 1, 3 the
        // odd, before sorting.
        rows.append({text, entry.firstSale, rows.size() % 2 == 0 ? evenColour() : oddColour(),
                     entry.firstName, entry.lastName});
    }
    // The sort ignores case, and being stable, it keeps rows with equal texts in read order.
    std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) {
        return QString::compare(a.text, b.text, Qt::CaseInsensitive) < 0;
    });
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    return DbStatus::success();
}

int CcLients::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant CcLients::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        return row.text;
    case Qt::ToolTipRole: // a long name shows whole when the pointer rests on it
        return PlainText::toolTip(row.text);
    case Qt::BackgroundRole:
        return row.colour;
    case Qt::ForegroundRole:
        return QColor(Qt::black);
    case SaleNumberRole:
        return row.saleNumber;
    default:
        return {};
    }
}

QVariant CcLients::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_header;
    return {};
}

QString CcLients::text(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows[row].text : QString();
}

qint64 CcLients::saleNumber(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows[row].saleNumber : 0;
}

int CcLients::rowOfSale(qint64 saleNumber) const
{
    // A linear scan returns the first row whose first sale matches.
    for (int row = 0; row < m_rows.size(); ++row)
        if (m_rows[row].saleNumber == saleNumber)
            return row;
    return -1;
}

int CcLients::rowOfCustomer(const QString &firstName, const QString &lastName) const
{
    // The first row whose first name and last name both match, ignoring case, is returned.
    for (int row = 0; row < m_rows.size(); ++row)
        if (m_rows[row].firstName.compare(firstName, Qt::CaseInsensitive) == 0 &&
            m_rows[row].lastName.compare(lastName, Qt::CaseInsensitive) == 0)
            return row;
    return -1;
}

/*
 * Serves the catalogue's products to a tree view as a one-column list model. Initialise sets it on
 * the view, and FillProductGrid replaces every row from the database. The row accessors and
 * setters read and change single rows, telling attached views through dataChanged.
 */
#include "CProduits.h"

#include "PlainText.h"
#include "SalesDatabase.h"
#include "Units.h"

#include <QBrush>
#include <QHeaderView>
#include <QTreeView>

CProduits::CProduits(QObject *parent) : QAbstractListModel(parent) {}

void CProduits::Initialise(QTreeView *grd)
{
    // The model installs itself on the given view; the rest sets how the view looks, read-only
    // with single-row selection.
    grd->setModel(this);
    grd->setHeaderHidden(true);
    grd->setRootIsDecorated(false);
    grd->setUniformRowHeights(true);
    grd->setSelectionBehavior(QAbstractItemView::SelectRows);
    grd->setSelectionMode(QAbstractItemView::SingleSelection);
    grd->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grd->setTextElideMode(Qt::ElideRight);
    grd->setWordWrap(false);
    QPalette palette = grd->palette();
    palette.setColor(QPalette::Base, Qt::white);
    grd->setPalette(palette);
    // The one column takes the grid's whole width.
    grd->header()->setStretchLastSection(true);
}

DbStatus CProduits::FillProductGrid(SalesDatabase &database)
{
    const DbResult<QList<Product>> read = database.catalogue().products();
    // A failed read returns its status before the reset begins, so the rows shown stay as they
    // were.
    if (!read)
        return read.status;
    beginResetModel();
    m_rows.clear();
    m_rows.reserve(read.value.size());
    for (const Product &product : read.value)
        m_rows.append({product.number, product.name,
                       product.colour ? StoredColour::toQColor(*product.colour) : defaultColour()});
    endResetModel();
    return DbStatus::success();
}

int CProduits::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant CProduits::data(const QModelIndex &index, int role) const
{
    // Only column 0 of a valid row has data; UserRole gives the product's number.
    if (!index.isValid() || !valid(index.row()) || index.column() != 0)
        return {};
    const Row &row = m_rows[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        return row.name;
    case Qt::ToolTipRole:
        return PlainText::toolTip(row.name);
    case Qt::BackgroundRole:
        return QBrush(row.colour);
    case Qt::UserRole:
        return row.number;
    default:
        return {};
    }
}

qint64 CProduits::productNumber(int row) const
{
    // A row that valid() rejects gives 0, an empty text or an invalid colour from these accessors.
    return valid(row) ? m_rows[row].number : 0;
}

QString CProduits::text(int row) const
{
    return valid(row) ? m_rows[row].name : QString();
}

QColor CProduits::colour(int row) const
{
    return valid(row) ? m_rows[row].colour : QColor();
}

void CProduits::setText(int row, const QString &text)
{
    if (!valid(row))
        return;
    m_rows[row].name = text;
    const QModelIndex cell = index(row);
    // The tooltip is made from the name, so both roles change together.
    emit dataChanged(cell, cell, {Qt::DisplayRole, Qt::ToolTipRole});
}

void CProduits::setColour(int row, const QColor &colour)
{
    // An invalid colour is ignored, and the row keeps the colour it had.
    if (!valid(row) || !colour.isValid())
        return;
    m_rows[row].colour = colour;
    const QModelIndex cell = index(row);
    emit dataChanged(cell, cell, {Qt::BackgroundRole});
}

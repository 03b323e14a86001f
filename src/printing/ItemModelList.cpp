/*
 * Flattens a tree model into numbered rows once, at construction, walking column 0 depth first.
 * Rows and columns count from 1 and are turned into the model's 0-based indexes. A row outside
 * 1..rowCount gives level 0, no heading and empty text.
 */
#include "ItemModelList.h"

#include <QAbstractItemModel>

ItemModelList::ItemModelList(const QAbstractItemModel &model) : m_model(model)
{
    collect({}, 0);
}

ItemModelList::ItemModelList(std::shared_ptr<const QAbstractItemModel> model)
    : m_kept(std::move(model)), m_model(*m_kept)
{
    collect({}, 0);
}

void ItemModelList::collect(const QModelIndex &parent, int depth)
{
    const int count = m_model.rowCount(parent);
    for (int row = 0; row < count; ++row) {
        const QModelIndex index = m_model.index(row, 0, parent);
        const bool heading = m_model.hasChildren(index);
        // Example: a heading under a heading gets level 2, as every childless row does.
        m_rows.push_back({index, heading && depth == 0 ? 1 : 2, heading});
        if (heading)
            collect(index, depth + 1);
    }
}

const ItemModelList::Entry *ItemModelList::entry(int row) const
{
    return row >= 1 && row <= int(m_rows.size()) ? &m_rows[size_t(row - 1)] : nullptr;
}

int ItemModelList::rowCount() const
{
    return int(m_rows.size());
}

int ItemModelList::level(int row) const
{
    const Entry *found = entry(row);
    return found ? found->level : 0;
}

bool ItemModelList::isHeading(int row) const
{
    const Entry *found = entry(row);
    return found && found->heading;
}

QString ItemModelList::cellText(int row, int column) const
{
    const Entry *found = entry(row);
    if (!found)
        return {};
    const QModelIndex &index = found->index;
    // Column 1 reads model column 0 of the same row and parent.
    return m_model.index(index.row(), column - 1, index.parent()).data().toString();
}

QString ItemModelList::headerText(int column) const
{
    return m_model.headerData(column - 1, Qt::Horizontal).toString();
}

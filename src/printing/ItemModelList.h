#pragma once

#include "PrintableList.h"

#include <QModelIndex>

#include <memory>
#include <vector>

class QAbstractItemModel;

// A tree model read as a printable list: its rows depth first, a row with children being a
// heading (level 1 at the top, level 2 below) and a row without children a sale (level 2).
// The model must not change while the list is in use.
class ItemModelList : public PrintableList
{
public:
    explicit ItemModelList(const QAbstractItemModel &model);
    // The list keeps the model for as long as it lives.
    explicit ItemModelList(std::shared_ptr<const QAbstractItemModel> model);

    int rowCount() const override;
    int level(int row) const override;
    bool isHeading(int row) const override;
    QString cellText(int row, int column) const override;
    QString headerText(int column) const override;

private:
    struct Entry
    {
        QModelIndex index;
        int level;
        bool heading;
    };
    void collect(const QModelIndex &parent, int depth);
    const Entry *entry(int row) const;

    std::shared_ptr<const QAbstractItemModel> m_kept;
    const QAbstractItemModel &m_model;
    std::vector<Entry> m_rows;
};

#pragma once

#include <QStyledItemDelegate>

class QTreeView;

// Draws a group row of the sales grid as one caption across the row, "header : value
// (sales)", from the row's indent. The caption stays in view whatever the horizontal
// scroll, so that a group of a column far to the right still says what it holds.
class GroupRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit GroupRowDelegate(QTreeView *grid);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

    // Where the caption starts in the viewport: at the row's indent, never scrolled out of
    // view to the left.
    static int captionLeft(int cellLeft, int level, int indentation);

private:
    QTreeView *m_grid;
};

/*
 * Paints the first cell of a group row in two passes: the style draws the cell's background and
 * selection with its text removed, then the caption from GroupCaptionRole is drawn from the row's
 * indent and elided at the viewport's right edge. Any other column, and any row without a caption,
 * is left to the standard delegate.
 */
#include "GroupRowDelegate.h"

#include "SalesGridModel.h"

#include <QApplication>
#include <QPainter>
#include <QTreeView>

GroupRowDelegate::GroupRowDelegate(QTreeView *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

int GroupRowDelegate::captionLeft(int cellLeft, int level, int indentation)
{
    // When the grid is scrolled right, the cell's left edge goes negative and the indent wins. For
    // example, cell left -150, level 2 and indentation 20 give 40.
    return std::max(cellLeft, level * indentation);
}

void GroupRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const
{
    const QString caption = index.data(SalesGridModel::GroupCaptionRole).toString();
    if (caption.isEmpty() || index.column() != 0) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The cell's own background and selection, without its text.
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    cell.text.clear();
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);

    const int level = index.data(SalesGridModel::GroupLevelRole).toInt();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    QRect text = option.rect;
    text.setLeft(captionLeft(option.rect.left(), level, m_grid->indentation()) + margin);
    // The right edge is the viewport's, not the cell's, so the caption runs across the later
    // columns; max keeps the width from going negative.
    text.setRight(std::max(text.left(), m_grid->viewport()->width() - margin));
    painter->save();
    painter->setFont(cell.font);
    const bool selected = option.state & QStyle::State_Selected;
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                      option.fontMetrics.elidedText(caption, Qt::ElideRight, text.width()));
    painter->restore();
}

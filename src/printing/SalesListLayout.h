#pragma once

#include "PrintPage.h"

#include <QList>
#include <QSize>
#include <QString>

class PrintableList;

// The sales list as printed: the title, then the rows of the grid in its order and
// grouping, in landscape. Headings of product types start at the left margin; the headings
// of the grouped column, the column-header lines and the sale lines start further in.
// A sale line shows columns 1 to 6 less column 2 and the grouped column, whose values stand
// in the headings above it. Each column is as wide as its longest text needs (its heading
// included), up to its share of the line by its allowance of characters; a longer text
// ends with "…".
class SalesListLayout
{
public:
    static constexpr int TitleLeft = 100;
    static constexpr int LineLeft = 200;
    static constexpr int RightMargin = 100;
    static constexpr int FirstTop = 40;
    static constexpr int LineHeight = 100;
    static constexpr int LineStep = 100;
    static constexpr int TypeHeadingStep = 150;
    static constexpr int BottomMargin = 200;
    static constexpr int ColumnGap = 60; // between a column's longest text and the next column
    static constexpr int LastColumn = 6;

    // pageSize: the printable area, in 600-dpi units.
    explicit SalesListLayout(QSize pageSize);

    // title: the text after which " : " and the year follow, e.g. "Ventes de l'année ".
    // groupedColumn: the grid column of the second grouping level (groupedColumnOf).
    // No page when the list has no row.
    std::vector<PrintPage> layout(const PrintableList &list, const QString &title,
                                  const QString &year, int groupedColumn) const;

    // The title's two parts (drawn with " : " between them). A month's list names its year
    // after `yearTitle` ("Ventes de l'année "). A list of every month ("month" 12) names the
    // years of its sales (their stored dates, hidden column 10): one year after `yearTitle`,
    // several as "first - last" after `yearsTitle` ("Ventes des années ").
    struct Title
    {
        QString text;
        QString years;
    };
    static Title title(const PrintableList &list, int month, const QString &year,
                       const QString &yearTitle, const QString &yearsTitle);

    // The text cut to `width` characters, or padded with blanks to that many.
    static QString AjusterLargeur(const QString &text, int width);
    // The grid column a sort key groups by: "TRI:1" 1, "TRI:2" 3, "TRI:3" and "TRI:4" 4,
    // "TRI:5" 5, "TRI:6" 6, "TRI:7" 9; no key means "TRI:6"; 0 for an unknown key.
    static int groupedColumnOf(const QString &sortKey);
    // Characters allowed to a column (1 to 6); 0 for any other column. The columns of a line
    // share its room in these proportions.
    static int allowance(int column);
    // The widths of the columns of a sale line, gap included, in 600-dpi units.
    static QList<int> columnWidths(const PrintableList &list, const QList<int> &columns, int room);
    // The columns of a sale line, in order.
    static QList<int> lineColumns(int groupedColumn);

private:
    QSize m_page;
};

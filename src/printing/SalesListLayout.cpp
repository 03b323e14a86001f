/*
 * Turns the rows of a sales grid into pages of placed text boxes in 600-dpi units. layout() fixes
 * the line's columns and their widths once, measured over every sale row. It then walks the rows
 * in order while a PageWriter puts each heading or line at the running height and opens a page
 * once the bottom margin is passed. Afterwards an empty last page is dropped and each page gets a
 * "page n / total" footer. title() and groupedColumnOf() turn the caller's month and sort key into
 * layout()'s arguments.
 */
#include "SalesListLayout.h"

#include "PrintableList.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The style the printer starts with: only the size and the style flags change.
constexpr int StartPointSize = 10;
const QColor TitleColour(0, 0, 255);

// Where the next box goes, page by page, and the printer's current font.
class PageWriter
{
public:
    PageWriter(int pageHeight, std::vector<PrintPage> &pages)
        : m_pageHeight(pageHeight), m_pages(pages)
    {
        m_pages.emplace_back();
    }

    void draw(const QString &text, int left, int right, const QColor &colour = Qt::black)
    {
        // Each box copies the current style and height, so later changes to style or y only reach
        // later boxes.
        m_pages.back().boxes.push_back({text, left, right, y, y + SalesListLayout::LineHeight,
                                        colour, style, TextBox::Align::Left, true});
    }

    // A table's cell: cut with "…" when wider than its column, never shrunk.
    void drawCell(const QString &text, int left, int right)
    {
        m_pages.back().boxes.push_back({text, left, right, y, y + SalesListLayout::LineHeight,
                                        Qt::black, style, TextBox::Align::Left, false});
    }

    // A new page once the next line would start too low; nothing is repeated on it.
    void breakPageIfFull()
    {
        // With a page 4800 high, a next top of 4700 opens a new page at FirstTop, while 4600 still
        // fits.
        if (y > m_pageHeight - SalesListLayout::BottomMargin) {
            m_pages.emplace_back();
            y = SalesListLayout::FirstTop;
        }
    }

    int y = SalesListLayout::FirstTop;
    TextStyle style;

private:
    int m_pageHeight;
    std::vector<PrintPage> &m_pages;
};

// Text widths in 600-dpi units at the printer's font, each character measured once rather
// than every text of a long list.
class TextWidths
{
public:
    explicit TextWidths(int pointSize, bool italic) : m_metrics(fontOf(pointSize, italic)) {}

    qreal of(const QString &text)
    {
        qreal width = 0;
        for (const QChar c : text) {
            // Each character's advance is measured once, and a text's width is the sum of its
            // characters' advances.
            auto found = m_characters.constFind(c.unicode());
            if (found == m_characters.constEnd())
                found = m_characters.insert(c.unicode(), m_metrics.horizontalAdvance(c));
            width += *found;
        }
        return width;
    }

private:
    static QFont fontOf(int pointSize, bool italic)
    {
        QFont font; // the painter's font, which PagePrinter sizes in 600-dpi pixels
        // An 8-point font at 600 dpi is 8 × 600 / 72 = 66.7, rounded to 67 pixels, and never below
        // 1.
        font.setPixelSize(qMax(1, qRound(pointSize * PrintUnits::DotsPerInch / 72.0)));
        font.setItalic(italic);
        return font;
    }

    QFontMetricsF m_metrics;
    QHash<char16_t, qreal> m_characters;
};

} // namespace

SalesListLayout::SalesListLayout(QSize pageSize) : m_page(pageSize) {}

QString SalesListLayout::AjusterLargeur(const QString &text, int width)
{
    if (text.size() > width)
        return text.left(width);
    return text.leftJustified(width, u' ');
}

SalesListLayout::Title SalesListLayout::title(const PrintableList &list, int month,
                                              const QString &year, const QString &yearTitle,
                                              const QString &yearsTitle)
{
    constexpr int AllMonths = 12;
    constexpr int StoredDateColumn = 10;
    if (month != AllMonths)
        return {yearTitle, year};
    QString first;
    QString last;
    for (int row = 1; row <= list.rowCount(); ++row) {
        if (list.isHeading(row))
            continue;
        const QString date = list.cellText(row, StoredDateColumn);
        const QString saleYear = date.left(4);
        if (date.size() < 8 ||
            !std::all_of(saleYear.begin(), saleYear.end(), [](QChar c) { return c.isDigit(); }))
            continue; // not a "yyyymmdd" date: it names no year
        // Four-digit years compare as strings in numeric order: dates 20210304 and 20190112 give
        // first "2019" and last "2021", so the years read "2019 - 2021".
        if (first.isEmpty() || saleYear < first)
            first = saleYear;
        if (last.isEmpty() || saleYear > last)
            last = saleYear;
    }
    // Equal bounds mean a single year, or no usable date at all; in that case the years title
    // stands with an empty year.
    if (first == last)
        return {first.isEmpty() ? yearsTitle : yearTitle, first};
    return {yearsTitle, first + u" - "_s + last};
}

int SalesListLayout::groupedColumnOf(const QString &sortKey)
{
    if (sortKey.isEmpty())
        return 6;
    static const QStringList keys = {u"TRI:1"_s, u"TRI:2"_s, u"TRI:3"_s, u"TRI:4"_s,
                                     u"TRI:5"_s, u"TRI:6"_s, u"TRI:7"_s};
    static const int columns[] = {1, 3, 4, 4, 5, 6, 9};
    const qsizetype found = keys.indexOf(sortKey);
    // The keys and columns run in parallel: "TRI:4" is found at index 3 and gives column 4.
    return found < 0 ? 0 : columns[found];
}

int SalesListLayout::allowance(int column)
{
    static const int allowances[] = {15, 30, 15, 40, 35, 45};
    return column >= 1 && column <= LastColumn ? allowances[column - 1] : 0;
}

QList<int> SalesListLayout::columnWidths(const PrintableList &list, const QList<int> &columns,
                                         int room)
{
    int allowances = 0;
    for (const int column : columns)
        allowances += allowance(column);
    // Cells and headers are measured at the 8 points they are drawn at, headers in italic as in
    // the column-header line.
    TextWidths cells(8, false);
    TextWidths headers(8, true);
    QList<qreal> longest;
    // Each column starts from its header's width, so it is never narrower than its header unless
    // its share caps it.
    for (const int column : columns)
        longest.append(headers.of(list.headerText(column).trimmed()));
    for (int row = 1; row <= list.rowCount(); ++row) {
        if (list.isHeading(row))
            continue;
        for (qsizetype i = 0; i < columns.size(); ++i)
            longest[i] = std::max(longest[i], cells.of(list.cellText(row, columns[i])));
    }
    QList<int> widths;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        // Shares follow the allowances: columns 1, 3, 4 and 5 allow 15, 15, 40 and 35 (total 105),
        // so in a room of 6000 column 1 may take at most 6000 × 15 / 105 = 857.
        const int limit = allowances > 0 ? room * allowance(columns[i]) / allowances : 0;
        // The gap counts in the width: a text 500 wide asks for 560, well under that cap of 857.
        widths.append(std::min(limit, int(std::ceil(longest[i])) + ColumnGap));
    }
    return widths;
}

QList<int> SalesListLayout::lineColumns(int groupedColumn)
{
    QList<int> columns;
    for (int column = 1; column <= LastColumn; ++column) {
        // Column 2 stands in the type heading and the grouped column in its own heading, so
        // neither is repeated on a sale line.
        if (column != 2 && column != groupedColumn)
            columns.append(column);
    }
    return columns;
}

std::vector<PrintPage> SalesListLayout::layout(const PrintableList &list, const QString &title,
                                               const QString &year, int groupedColumn) const
{
    std::vector<PrintPage> pages;
    const int rows = list.rowCount();
    if (rows <= 0)
        return pages;
    const int right = m_page.width() - RightMargin;
    const QList<int> columns = lineColumns(groupedColumn);
    const QList<int> widths = columnWidths(list, columns, right - LineLeft);
    PageWriter out(m_page.height(), pages);

    out.style = {12, true, false, false};
    out.draw(title + u" : "_s + year, TitleLeft, right, TitleColour);
    out.style = {StartPointSize, false, false, false};

    // Every row, the last one included.
    for (int row = 1; row <= rows; ++row) {
        if (list.level(row) == 1) {
            out.style = {10, true, true, true};
            // A type heading has 150 units above and below it; afterwards its flags are cleared,
            // but its 10-point size stays.
            out.y += TypeHeadingStep;
            out.draw(list.headerText(2) + u" : "_s + list.cellText(row, 2), TitleLeft, right);
            out.y += TypeHeadingStep;
            out.breakPageIfFull();
            out.style.bold = out.style.italic = out.style.underline = false;
        } else if (list.isHeading(row)) {
            // The grouped heading, its column headers and the sale lines under it are all 8
            // points.
            out.style.pointSize = 8;
            out.style.bold = out.style.italic = true;
            out.y += LineStep;
            out.draw(list.headerText(groupedColumn) + u" : "_s + list.cellText(row, groupedColumn),
                     LineLeft, right);
            out.y += LineStep;
            out.style.underline = true;
            out.style.bold = false;
            int x = LineLeft;
            for (qsizetype i = 0; i < columns.size(); ++i) {
                out.drawCell(list.headerText(columns[i]).trimmed(), x, x + widths[i] - ColumnGap);
                x += widths[i];
            }
            out.y += LineStep;
            out.breakPageIfFull();
            out.style.italic = out.style.underline = false;
        } else {
            int x = LineLeft;
            for (qsizetype i = 0; i < columns.size(); ++i) {
                // Each cell ends ColumnGap before the next column starts: with widths 857 and 560
                // from LineLeft 200, the first cell spans 200 to 997 and the second starts at
                // 1057.
                out.drawCell(list.cellText(row, columns[i]), x, x + widths[i] - ColumnGap);
                x += widths[i];
            }
            out.y += LineStep;
            out.breakPageIfFull();
        }
    }
    // A page break after the last line leaves a page with nothing on it.
    if (pages.back().boxes.empty())
        pages.pop_back();
    // Every page says which it is, in the margin below the last line.
    const int footerTop = m_page.height() - BottomMargin + LineHeight / 2;
    for (size_t i = 0; i < pages.size(); ++i) {
        // Footers come after the walk, once the page count is known: three pages read "page 1 / 3"
        // to "page 3 / 3", centred, 50 units below where the bottom margin begins.
        pages[i].boxes.push_back({u"page %1 / %2"_s.arg(i + 1).arg(pages.size()), TitleLeft, right,
                                  footerTop, footerTop + LineHeight, Qt::black,
                                  TextStyle{8, false, false, false}, TextBox::Align::Centre});
    }
    return pages;
}

/*
 * Tests the sales list layout on its own, without a printer. A TableList built by chained type,
 * group and sale calls goes in, together with a page size, a title and the grouped column. What
 * comes out is a vector of pages of positioned text boxes, whose coordinates, styles and texts are
 * compared directly. The helpers build one sale's six cells and find boxes by their top or their
 * text. Further tests cover the fitting of text to a width, the sort key mapping, page breaks,
 * page footers and how the title names the years.
 */
#include "PrintFixtures.h"
#include "SalesListLayout.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Big enough that the short lists in placesTitleHeadingsAndLines fit on one page, which that test
// asserts.
const QSize Landscape(6600, 4800);

// Holds the six cells in column order 1 to 6: reference, type, date, customer, email, product.
// Column N is therefore cell N-1, the index leavesGroupedColumnOutOfSaleLines uses.
QStringList saleCells(const QString &ref)
{
    return {ref,
            u"Logiciels"_s,
            u"2026/03/14"_s,
            u"Durand, Marie"_s,
            u"marie@exemple.fr"_s,
            u"Kadrun Pro"_s};
}

// The texts of one line of a page (the boxes whose top is y), left to right.
QStringList textsAt(const PrintPage &page, int y)
{
    QStringList texts;
    for (const TextBox &box : page.boxes) {
        // Only an exact match of top counts. The order returned is the order of the page's boxes,
        // which the tests expect to run left to right.
        if (box.top == y)
            texts.append(box.text);
    }
    return texts;
}

// Finds the first box on any page whose trimmed text equals the text. Trimming is needed because
// fitted texts are padded with spaces. The returned pointer points into pages and stays valid only
// while pages lives. pageIndex is optional.
const TextBox *boxWith(const std::vector<PrintPage> &pages, const QString &text,
                       int *pageIndex = nullptr)
{
    for (size_t p = 0; p < pages.size(); ++p) {
        for (const TextBox &box : pages[p].boxes) {
            if (box.text.trimmed() == text) {
                if (pageIndex)
                    *pageIndex = int(p);
                return &box;
            }
        }
    }
    return nullptr;
}

} // namespace

class TestSalesListLayout : public QObject
{
    Q_OBJECT
private slots:
    void fitsTextToAllowance_data();
    void fitsTextToAllowance();
    void groupedColumnFollowsSortKey_data();
    void groupedColumnFollowsSortKey();
    void placesTitleHeadingsAndLines();
    void titleNamesTheYearsListed_data();
    void titleNamesTheYearsListed();
    void leavesGroupedColumnOutOfSaleLines_data();
    void leavesGroupedColumnOutOfSaleLines();
    void breaksPagesWithoutRepeating_data();
    void breaksPagesWithoutRepeating();
    void printsLastRowAndNothingForEmptyList();
    void everyPageSaysWhichItIs();
};

void TestSalesListLayout::fitsTextToAllowance_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("expected");
    // A cut keeps exactly width characters: "Établissements" is 14 letters, so 15 keeps the space
    // after it.
    QTest::newRow("cut") << "Établissements Durand et fils" << 15 << "Établissements ";
    QTest::newRow("padded") << "Kad" << 6 << "Kad   ";
    QTest::newRow("exact") << "Kadrun" << 6 << "Kadrun";
    // Empty text is padded to width spaces, not left empty.
    QTest::newRow("empty") << "" << 3 << "   ";
}

void TestSalesListLayout::fitsTextToAllowance()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QString, expected);
    QCOMPARE(SalesListLayout::AjusterLargeur(text, width), expected);
}

void TestSalesListLayout::groupedColumnFollowsSortKey_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("column");
    // TRI:1 to TRI:7 map to columns 1, 3, 4, 4, 5, 6 and 9, so TRI:3 and TRI:4 both group on the
    // customer.
    const int columns[] = {1, 3, 4, 4, 5, 6, 9};
    for (int i = 0; i < 7; ++i)
        QTest::addRow("TRI:%d", i + 1) << u"TRI:%1"_s.arg(i + 1) << columns[i];
    // No sort key behaves like TRI:6 (column 6). An unknown key gives 0.
    QTest::newRow("no setting") << QString() << 6;
    QTest::newRow("unknown key") << "TRI:8" << 0;
}

void TestSalesListLayout::groupedColumnFollowsSortKey()
{
    QFETCH(QString, key);
    QFETCH(int, column);
    QCOMPARE(SalesListLayout::groupedColumnOf(key), column);
}

void TestSalesListLayout::placesTitleHeadingsAndLines()
{
    TableList list;
    // The second sale leaves its type cell empty. That column is not printed in sale lines, as the
    // header check below shows.
    list.type(u"Logiciels"_s)
        .group(6, u"Kadrun Pro"_s)
        .sale(saleCells(u"A-1"_s))
        .sale({u"A-2-très-longue-référence"_s, QString(), u"2026/03/15"_s, u"Petit, Luc"_s,
               u"luc@exemple.fr"_s, u"Kadrun Pro"_s})
        .type(u"Services"_s);
    const auto pages =
        SalesListLayout(Landscape).layout(list, u"Ventes de l'année "_s, u"2026"_s, 6);
    QCOMPARE(pages.size(), size_t(1));
    const auto &boxes = pages[0].boxes;

    const TextBox &title = boxes[0];
    // The caption and the year are joined with " : ". The caption's own trailing space therefore
    // gives a double space.
    QCOMPARE(title.text, u"Ventes de l'année  : 2026"_s);
    QCOMPARE(QList<int>({title.left, title.right, title.top, title.bottom}),
             QList<int>({100, 6500, 40, 140}));
    QCOMPARE(title.colour, QColor(0, 0, 255));
    QCOMPARE(title.style, (TextStyle{12, true, false, false}));

    const TextBox &type = boxes[1];
    QCOMPARE(type.text, u"Type de Produit  : Logiciels"_s);
    QCOMPARE(QList<int>({type.left, type.top}), QList<int>({100, 190}));
    QCOMPARE(type.style, (TextStyle{10, true, true, true}));
    QCOMPARE(type.colour, QColor(Qt::black));

    const TextBox &group = boxes[2];
    QCOMPARE(group.text, u"Produit : Kadrun Pro"_s);
    // The group heading is indented to 200, one step right of the type heading at 100, and sits
    // 250 below it.
    QCOMPARE(QList<int>({group.left, group.top}), QList<int>({200, 440}));
    QCOMPARE(group.style, (TextStyle{8, true, true, false}));

    // The column headers, then the sale lines, each text whole in its box: a box is as wide
    // as the column's longest text needs, and the columns follow each other.
    QCOMPARE(textsAt(pages[0], 540), QStringList({u"Référence"_s, u"Date de Vente"_s,
                                                  u"Nom, prénom du client"_s, u"Email"_s}));
    const TextBox &header = boxes[3];
    QCOMPARE(header.left, 200);
    QCOMPARE(header.style, (TextStyle{8, false, true, true}));
    QCOMPARE(textsAt(pages[0], 640).first(), u"A-1"_s);
    QCOMPARE(textsAt(pages[0], 740).first(), u"A-2-très-longue-référence"_s);
    const TextBox *longest = boxWith(pages, u"A-2-très-longue-référence"_s);
    const TextBox *date = boxWith(pages, u"2026/03/15"_s);
    const TextBox *email = boxWith(pages, u"luc@exemple.fr"_s);
    QVERIFY(longest && date && email);
    QCOMPARE(longest->left, 200);
    QVERIFY(!longest->shrinks && !email->shrinks);
    // The columns are packed: each starts ColumnGap after the previous one ends. The long
    // reference widens its own column and is not shrunk.
    QCOMPARE(longest->right + SalesListLayout::ColumnGap, date->left);
    QVERIFY(email->left > date->right);
    QCOMPARE(email->top, 740);
    QCOMPARE(email->style, (TextStyle{8, false, false, false}));

    // The next type's heading starts at the left margin again; the page's number follows.
    const TextBox &next = boxes[boxes.size() - 2];
    QCOMPARE(next.text, u"Type de Produit  : Services"_s);
    // It goes 150 below where a third sale line would have gone (840), not 100 below.
    QCOMPARE(QList<int>({next.left, next.top}), QList<int>({100, 840 + 150}));
}

// Each row gives a sort key, the group heading it produces and the cells the sale line prints once
// trimmed. The grouped column and the type column (2) are never among them.
void TestSalesListLayout::leavesGroupedColumnOutOfSaleLines_data()
{
    QTest::addColumn<QString>("sortKey");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QStringList>("line");
    const QStringList all = saleCells(u"A-1"_s);
    QTest::newRow("TRI:3") << "TRI:3"
                           << "Nom, prénom du client : Durand, Marie"
                           << QStringList{all[0], all[2], all[4], all[5]};
    QTest::newRow("TRI:4") << "TRI:4"
                           << "Nom, prénom du client : Durand, Marie"
                           << QStringList{all[0], all[2], all[4], all[5]};
    QTest::newRow("TRI:1") << "TRI:1"
                           << "Référence : A-1" << QStringList{all[2], all[3], all[4], all[5]};
    // Column 9 is not among the fixture's six cells, so the heading has an empty value and five
    // cells print.
    QTest::newRow("TRI:7") << "TRI:7"
                           << "Montant Net : "
                           << QStringList{all[0], all[2], all[3], all[4], all[5]};
}

void TestSalesListLayout::leavesGroupedColumnOutOfSaleLines()
{
    QFETCH(QString, sortKey);
    QFETCH(QString, heading);
    QFETCH(QStringList, line);
    const int grouped = SalesListLayout::groupedColumnOf(sortKey);
    const QStringList cells = saleCells(u"A-1"_s);
    TableList list;
    // For TRI:7, cells.value(8) is out of range and gives an empty string.
    list.type(u"Logiciels"_s).group(grouped, cells.value(grouped - 1)).sale(cells);
    const auto pages = SalesListLayout(Landscape).layout(list, QString(), QString(), grouped);
    QCOMPARE(pages[0].boxes[2].text, heading);
    QStringList printed;
    for (const QString &text : textsAt(pages[0], 640))
        printed.append(text.trimmed());
    QCOMPARE(printed, line);
}

void TestSalesListLayout::breaksPagesWithoutRepeating_data()
{
    // Each height ends the first page at a different kind of line, and the row names the line that
    // must open page two.
    QTest::addColumn<int>("pageHeight");
    QTest::addColumn<QString>("firstOnNextPage");
    // Title at 40, type at 190 (then 340), group at 440, header line at 540 (then 640),
    // sales at 640, 740, 840...
    QTest::newRow("after a type heading") << 500 << "Produit : Kadrun Pro";
    QTest::newRow("after the column headers") << 800 << "A-1";
    QTest::newRow("after a sale line") << 900 << "A-2";
}

void TestSalesListLayout::breaksPagesWithoutRepeating()
{
    QFETCH(int, pageHeight);
    QFETCH(QString, firstOnNextPage);
    TableList list;
    list.type(u"Logiciels"_s)
        .group(6, u"Kadrun Pro"_s)
        .sale(saleCells(u"A-1"_s))
        .sale(saleCells(u"A-2"_s));
    const auto pages =
        SalesListLayout(QSize(6600, pageHeight)).layout(list, QString(), QString(), 6);
    QVERIFY(pages.size() >= 2);
    // The first box on page two shows where the break fell.
    const TextBox &first = pages[1].boxes.front();
    QCOMPARE(first.text.trimmed(), firstOnNextPage);
    // A new page starts at the top, with neither title nor column headers again.
    QCOMPARE(first.top,
             SalesListLayout::FirstTop + (first.text.startsWith(u"Produit"_s) ? 100 : 0));
    int titles = 0;
    int columnHeaders = 0;
    for (const PrintPage &page : pages) {
        for (const TextBox &box : page.boxes) {
            // The title is the only blue box and "Email" appears only in the column headers, so
            // each count checks that nothing was repeated on later pages.
            titles += box.colour == QColor(0, 0, 255);
            columnHeaders += box.text == u"Email"_s;
        }
    }
    QCOMPARE(titles, 1);
    QCOMPARE(columnHeaders, 1);
}

void TestSalesListLayout::printsLastRowAndNothingForEmptyList()
{
    TableList list;
    list.type(u"Logiciels"_s).group(6, u"Kadrun Pro"_s);
    for (int i = 1; i <= 40; ++i)
        list.sale(saleCells(u"V-%1"_s.arg(i)));
    const auto pages = SalesListLayout(Landscape).layout(list, QString(), QString(), 6);
    int page = -1;
    // The last of 40 sales must be on the last page, and no page may be left without boxes.
    QVERIFY(boxWith(pages, u"V-40"_s, &page));
    QCOMPARE(page, int(pages.size()) - 1);
    for (const PrintPage &printed : pages)
        QVERIFY(!printed.boxes.empty());

    // An empty list gives no page at all, even with a title to print.
    QVERIFY(SalesListLayout(Landscape).layout(TableList(), u"T"_s, QString(), 6).empty());
}

void TestSalesListLayout::titleNamesTheYearsListed_data()
{
    // The rows pass 12 for every month and 2 for a single month.
    QTest::addColumn<int>("month");
    QTest::addColumn<QStringList>("dates"); // the sales' stored dates (hidden column 10)
    QTest::addColumn<QString>("title");
    const QString one = u"Ventes de l'année "_s;
    const QString several = u"Ventes des années "_s;
    QTest::newRow("a month: the grid's year")
        << 2 << QStringList{u"20260314"_s} << one + u"|2026"_s;
    QTest::newRow("every month, one year")
        << 12 << QStringList{u"20260314"_s, u"20261201"_s} << one + u"|2026"_s;
    // Over every month, the distinct years of the stored dates give "lowest - highest" and the
    // plural caption.
    QTest::newRow("every month, several years")
        << 12 << QStringList{u"20260314"_s, u"20030101"_s, u"20151231"_s}
        << several + u"|2003 - 2026"_s;
    QTest::newRow("dates that name no year are passed over")
        << 12 << QStringList{u"2026031"_s, u"abcd0101"_s, u"20100101"_s} << one + u"|2010"_s;
    // With no readable year, the plural caption is kept and the years are empty.
    QTest::newRow("no year at all") << 12 << QStringList{u"?"_s} << several + u"|"_s;
}

void TestSalesListLayout::titleNamesTheYearsListed()
{
    QFETCH(int, month);
    QFETCH(QStringList, dates);
    QFETCH(QString, title);
    TableList list;
    list.type(u"Logiciels"_s).group(6, u"Kadrun Pro"_s);
    for (const QString &date : dates) {
        list.sale(saleCells(u"R"_s + date));
        list.rows.back().cells.append(date); // column 10
    }
    const SalesListLayout::Title made = SalesListLayout::title(
        list, month, u"2026"_s, u"Ventes de l'année "_s, u"Ventes des années "_s);
    // Joining caption and years with '|' checks both in one comparison.
    QCOMPARE(made.text + u'|' + made.years, title);
}

// "page N / M" in the bottom margin of every page, below the last line.
void TestSalesListLayout::everyPageSaysWhichItIs()
{
    TableList list;
    list.type(u"Logiciels"_s).group(6, u"Kadrun Pro"_s);
    for (int i = 0; i < 40; ++i)
        list.sale(saleCells(u"A-%1"_s.arg(i)));
    // Height 2400 is small enough that 40 sales take more than two pages.
    const auto pages = SalesListLayout(QSize(6600, 2400)).layout(list, u"Ventes"_s, u"2026"_s, 6);
    QVERIFY(pages.size() > 2);
    for (size_t p = 0; p < pages.size(); ++p) {
        const TextBox &footer = pages[p].boxes.back();
        // The footer is the last box of each page and counts from 1 over the total page count.
        QCOMPARE(footer.text, u"page %1 / %2"_s.arg(p + 1).arg(pages.size()));
        for (const TextBox &box : pages[p].boxes) {
            if (&box != &footer)
                QVERIFY(box.bottom <= footer.top);
        }
        QVERIFY(footer.bottom <= 2400);
    }
}

QTEST_MAIN(TestSalesListLayout)
#include "tst_saleslistlayout.moc"

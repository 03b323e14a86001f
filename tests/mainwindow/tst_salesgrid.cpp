/*
 * Drives cBugList, the sales grid wrapper, against a SalesDatabase created fresh in the folder
 * named by KADRUN_HOME, with a QTreeView as the view and settings kept in a temporary directory.
 * init builds five sales whose dates, channels, types and products are chosen to hit each filter
 * and colour case. Each test calls makeList to build a new grid before filling it. List rows and
 * cellText columns are one more than the model's display rows and columns, so the helpers subtract
 * one when they reach the model. Column widths and colours are read from the SettingsStore, and
 * resizing a column writes its width back.
 */
#include "AppContext.h"
#include "SalesDatabase.h"
#include "SalesGridModel.h"
#include "ScriptedInteraction.h"
#include "SettingsStore.h"
#include "cBugList.h"

#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <memory>

using namespace Qt::StringLiterals;

// The sales grid over a real database in the test's application folder.
class TestSalesGrid : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void filtersByMonthYearAndChannel_data();
    void filtersByMonthYearAndChannel();
    void rowTextsAndColours();
    void customerColumnFollowsTheSortKey();
    void groupsBySortKeyAndTestColumnTellsSalesFromGroups_data();
    void groupsBySortKeyAndTestColumnTellsSalesFromGroups();
    void statusTexts();
    void deletingTheLastSaleHidesTheGrid();
    void columnWidthsAreReadAndStored();
    void defaultWidthsFitTheHeadersAtTheGridsFont();

private:
    // Adds one sale whose reference, e-mail address and first name come from lastName and whose
    // net is always 8.00 EUR; a failed add fails the test with the database's message. channel,
    // type and product are catalogue numbers as text, and an empty type or gross is stored as
    // given.
    void addSale(const QString &date, const QString &channel, const QString &type,
                 const QString &product, const QString &lastName,
                 const QString &gross = u"10.00"_s);
    // The grid's sale numbers, in ascending order.
    QList<qint64> shownSales() const;
    int rowOfSale(qint64 number) const;
    void makeList(const QString &sortKey = u"TRI:6"_s);

    // Replaced at each init, so no setting carries over from one test into the next.
    std::unique_ptr<QTemporaryDir> m_config;
    std::unique_ptr<SettingsStore> m_settings;
    std::unique_ptr<SalesDatabase> m_database;
    ScriptedInteraction m_interaction;
    AppContext m_ctx;
    std::unique_ptr<QTreeView> m_grid;
    // Built on m_ctx, *m_settings and *m_database and given m_grid, so it is destroyed before any
    // of them.
    std::unique_ptr<cBugList> m_list;
};

void TestSalesGrid::init()
{
    // Every test needs KADRUN_HOME; the database file there is deleted so that each test starts
    // with only the sales added below.
    const QString home = qEnvironmentVariable("KADRUN_HOME");
    QVERIFY(!home.isEmpty());
    QDir().mkpath(home);
    QFile::remove(SalesDatabase::fileIn(home));
    m_config = std::make_unique<QTemporaryDir>();
    m_settings = std::make_unique<SettingsStore>(m_config->path());
    m_database = std::make_unique<SalesDatabase>(home);
    // Reset so that phrases and the interaction pointer from the previous test do not carry over.
    m_ctx = AppContext();
    m_ctx.phrases.LoadDefaultPhrases();
    m_interaction.clock = QDateTime(QDate(2006, 3, 1), QTime(9, 0));
    m_ctx.interaction = &m_interaction;

    // The sales below use these ids as their type and product numbers, so a change in id
    // assignment fails here rather than in a filter test.
    QCOMPARE(m_database->catalogue().addType(u"logiciels"_s).value, 1);
    QCOMPARE(m_database->catalogue().addType(u"jeux"_s).value, 2);
    QCOMPARE(m_database->catalogue().addProduct(u"Kadrun"_s, 255).value, 1);      // red
    QCOMPARE(m_database->catalogue().addProduct(u"Tetris"_s, 0xFF0000).value, 2); // blue
    // Sales are numbered 1 to 5 in insertion order: 1 is the last day of 2004, 2 and 3 are the
    // first and last days of January 2005 on channels 1 and 0, 4 is in February 2005 and 5 in
    // January 2006. Sale 3 has an empty gross amount.
    addSale(u"20041231"_s, u"0"_s, u"1"_s, u"1"_s, u"Dupont"_s);
    addSale(u"20050101"_s, u"1"_s, u"1"_s, u"2"_s, u"Martin"_s);
    addSale(u"20050131"_s, u"0"_s, u"2"_s, u"2"_s, u"Albert"_s, QString());
    addSale(u"20050201"_s, u"1"_s, u"1"_s, u"1"_s, u"Bernard"_s);
    // No type, and a product that is not in the catalogue.
    addSale(u"20060115"_s, u"1"_s, QString(), u"99"_s, u"Zorro"_s);
}

void TestSalesGrid::cleanup()
{
    // The list goes first because it was built on the grid, the settings and the database.
    m_list.reset();
    m_grid.reset();
    m_database.reset();
    m_settings.reset();
}

void TestSalesGrid::addSale(const QString &date, const QString &channel, const QString &type,
                            const QString &product, const QString &lastName, const QString &gross)
{
    Sale sale;
    sale[Sale::ReferenceVente] = u"REF-"_s + lastName;
    sale[Sale::DateAchat] = date;
    sale[Sale::Partenaire] = channel;
    sale[Sale::TypeProduit] = type;
    sale[Sale::DesignationProduit] = product;
    sale[Sale::Nom] = lastName;
    sale[Sale::Prenom] = u"Jean"_s;
    sale[Sale::EmailDuClient] = lastName.toLower() + u"@example.org"_s;
    sale[Sale::PrixUnitEnDevise] = gross;
    sale[Sale::NetARecevoir] = u"8.00"_s;
    sale[Sale::MonnaieVente] = u"EUR"_s;
    const DbResult<qint64> added = m_database->sales().addSale(sale);
    QVERIFY2(added, qPrintable(added.status.message.defaultText()));
}

void TestSalesGrid::makeList(const QString &sortKey)
{
    // The old list is dropped before m_grid is replaced, so it never outlives the view it was
    // initialised with.
    m_list.reset();
    m_grid = std::make_unique<QTreeView>();
    m_list = std::make_unique<cBugList>(m_ctx, *m_settings, *m_database);
    m_list->Initialise(m_grid.get(), sortKey, 0);
}

QList<qint64> TestSalesGrid::shownSales() const
{
    QList<qint64> numbers;
    // List rows run from 1 to rowCount; group rows carry no sale and are skipped.
    for (int row = 1; row <= m_list->rowCount(); ++row) {
        if (m_list->isSaleRow(row))
            numbers << m_list->saleNumber(row);
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// Returns the list row showing the sale, or 0 when the sale is not shown, for example because it
// was filtered out.
int TestSalesGrid::rowOfSale(qint64 number) const
{
    for (int row = 1; row <= m_list->rowCount(); ++row) {
        if (m_list->isSaleRow(row) && m_list->saleNumber(row) == number)
            return row;
    }
    return 0;
}

void TestSalesGrid::filtersByMonthYearAndChannel_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("year");
    QTest::addColumn<int>("channel");
    QTest::addColumn<QList<qint64>>("expected");
    // Month 12 stands for every month and 0 for January, and channel 2 stands for every channel;
    // with month 12 the year is ignored, as the 1999 row shows. Channel 1 keeps sales 2, 4 and 5,
    // whose channel is "1", and channel 0 keeps the others.
    QTest::newRow("every sale") << 12 << "" << 2 << QList<qint64>{1, 2, 3, 4, 5};
    QTest::newRow("every month ignores the year")
        << 12 << "1999" << 2 << QList<qint64>{1, 2, 3, 4, 5};
    QTest::newRow("January 2005: first to last day") << 0 << "2005" << 2 << QList<qint64>{2, 3};
    QTest::newRow("January 2005, shop") << 0 << "2005" << 1 << QList<qint64>{2};
    QTest::newRow("January 2005, other channels") << 0 << "2005" << 0 << QList<qint64>{3};
    QTest::newRow("every month, shop") << 12 << "" << 1 << QList<qint64>{2, 4, 5};
    QTest::newRow("January 2006") << 0 << "2006" << 2 << QList<qint64>{5};
    QTest::newRow("nothing in December 2005") << 11 << "2005" << 2 << QList<qint64>{};
}

void TestSalesGrid::filtersByMonthYearAndChannel()
{
    QFETCH(int, month);
    QFETCH(QString, year);
    QFETCH(int, channel);
    QFETCH(QList<qint64>, expected);
    makeList();

    // FillSalesGrid returns whether any sale is shown, and the grid is hidden exactly when none
    // is; lastStatus stays a success even when the result is empty.
    QCOMPARE(m_list->FillSalesGrid({month, year, channel}), !expected.isEmpty());
    QVERIFY2(m_list->lastStatus(), qPrintable(m_list->lastStatus().message.defaultText()));
    QCOMPARE(shownSales(), expected);
    QCOMPARE(m_grid->isHidden(), expected.isEmpty());
}

void TestSalesGrid::rowTextsAndColours()
{
    // A LineBackcolor entry under key "2" gives product 2's rows this colour in place of the
    // product's own, as colourOf(2) checks.
    m_settings->setValue(u"LineBackcolor"_s, u"2"_s, u"65280"_s);
    makeList();
    QVERIFY(m_list->FillSalesGrid({}));
    const auto colourOf = [&](qint64 number) {
        // Model display rows are 0-based, hence the minus one; model column 8 is the net amount,
        // which is list column 9.
        const QModelIndex index = m_list->model()->indexAtDisplayRow(rowOfSale(number) - 1, 8);
        return index.data(Qt::BackgroundRole).value<QBrush>().color();
    };
    QCOMPARE(colourOf(1), QColor(255, 0, 0));     // the product's own colour
    QCOMPARE(colourOf(2), QColor(0, 255, 0));     // the seller's colour for product 2
    QCOMPARE(colourOf(5), QColor(225, 237, 226)); // no product: the default
    // The tint stops at model column 8: column 9 has no background at all.
    QVERIFY(!m_list->model()
                 ->indexAtDisplayRow(rowOfSale(1) - 1, 9)
                 .data(Qt::BackgroundRole)
                 .isValid());

    // Sale 5 has no type, and product 99 is not in the catalogue, so both cells are empty; its
    // date shows as YYYY/MM/DD while list column 10 keeps the stored form.
    const int missing = rowOfSale(5);
    QCOMPARE(m_list->cellText(missing, 2), QString());
    QCOMPARE(m_list->cellText(missing, 6), QString());
    QCOMPARE(m_list->cellText(missing, 3), u"2006/01/15"_s);
    QCOMPARE(m_list->cellText(missing, 10), u"20060115"_s);
    // Sale 3's empty gross amount still shows its currency.
    QCOMPARE(m_list->cellText(rowOfSale(3), 8), u" EUR"_s);
    QCOMPARE(m_list->cellText(rowOfSale(3), 9), u"8.00 EUR"_s);
    // The type was added as "logiciels" but shows capitalised.
    QCOMPARE(m_list->cellText(rowOfSale(1), 2), u"Logiciels"_s);
    QCOMPARE(m_list->cellText(rowOfSale(1), 6), u"Kadrun"_s);
    // Model columns 9 and 10 are hidden, while the net amount at column 8 stays visible.
    QVERIFY(m_grid->isColumnHidden(9));
    QVERIFY(m_grid->isColumnHidden(10));
    QVERIFY(!m_grid->isColumnHidden(8));
}

void TestSalesGrid::customerColumnFollowsTheSortKey()
{
    const QString lastFirst = m_ctx.phrases.LabelPhrases[115];
    const QString firstLast = m_ctx.phrases.LabelPhrases[52];
    // Only TRI:3 puts the first name first, both in the customer header (model column 3) and in
    // list column 4; TRI:4 and TRI:6 put the last name first.
    for (const auto &[key, header, name] : {std::tuple{u"TRI:3"_s, firstLast, u"Jean, Dupont"_s},
                                            {u"TRI:4"_s, lastFirst, u"Dupont, Jean"_s},
                                            {u"TRI:6"_s, lastFirst, u"Dupont, Jean"_s}}) {
        makeList(key);
        QVERIFY(m_list->FillSalesGrid({}));
        QCOMPARE(m_list->model()->headerData(3, Qt::Horizontal).toString(), header);
        QCOMPARE(m_list->cellText(rowOfSale(1), 4), name);
    }
    // The header is chosen at start; the cells follow the key at every fill.
    m_list->setSortKey(u"TRI:3"_s);
    QVERIFY(m_list->RefreshSalesGrid({}));
    QCOMPARE(m_list->model()->headerData(3, Qt::Horizontal).toString(), lastFirst);
    QCOMPARE(m_list->cellText(rowOfSale(1), 4), u"Jean, Dupont"_s);
}

void TestSalesGrid::groupsBySortKeyAndTestColumnTellsSalesFromGroups_data()
{
    QTest::addColumn<QString>("sortKey");
    QTest::addColumn<int>("groupColumn");
    // groupColumnOf gives the list column of the inner group, or 0 for none. For example, TRI:7
    // gives 9, the net amount, and the model's inner group column is that minus one, 8.
    QTest::newRow("TRI:1 reference") << "TRI:1" << 1;
    QTest::newRow("TRI:2 date") << "TRI:2" << 3;
    QTest::newRow("TRI:3 first name") << "TRI:3" << 4;
    QTest::newRow("TRI:4 name") << "TRI:4" << 4;
    QTest::newRow("TRI:5 e-mail") << "TRI:5" << 5;
    QTest::newRow("TRI:6 product") << "TRI:6" << 6;
    QTest::newRow("TRI:7 net amount") << "TRI:7" << 9;
    QTest::newRow("another key: type only") << "TRI:9" << 0;
}

void TestSalesGrid::groupsBySortKeyAndTestColumnTellsSalesFromGroups()
{
    QFETCH(QString, sortKey);
    QFETCH(int, groupColumn);
    QCOMPARE(cBugList::groupColumnOf(sortKey), groupColumn);
    makeList(sortKey);
    QVERIFY(m_list->FillSalesGrid({}));
    m_list->SortByColumn(10);
    // Every group is expanded so that the isExpanded check below holds for each group row.
    m_list->expandAllGroups();

    SalesGridModel *model = m_list->model();
    // The outer group is the type under every key tried.
    QCOMPARE(model->outerGroupColumn(), int(SalesGridModel::Type));
    QCOMPARE(model->innerGroupColumn(), groupColumn - 1);
    const int testColumn = m_list->testColumn();
    // testColumn is a list column that is blank on group rows. It is normally the reference column
    // 1, but under TRI:1 the group rows show the reference there, so the date column 3 is used
    // instead.
    QCOMPARE(testColumn, sortKey == u"TRI:1"_s ? 3 : 1);
    int groups = 0;
    for (int row = 1; row <= m_list->rowCount(); ++row) {
        const bool sale = m_list->isSaleRow(row);
        QCOMPARE(m_list->cellText(row, testColumn).trimmed().isEmpty(), !sale);
        if (!sale) {
            ++groups;
            QVERIFY(m_grid->isExpanded(model->indexAtDisplayRow(row - 1)));
            QCOMPARE(m_list->saleNumber(row), 0);
        }
    }
    // Grouping adds rows but hides no sale: all five remain under every key.
    QCOMPARE(m_list->rowCount() - groups, 5);
}

void TestSalesGrid::statusTexts()
{
    makeList();
    QVERIFY(m_list->FillSalesGrid({}));
    // A sale row's status gives its type, product, date and customer; row 1, a type group, shows
    // "Trier" followed by the sort text with its trailing space dropped.
    QCOMPARE(m_list->statusText(rowOfSale(1), u"par Nom de produit "_s),
             u" Logiciels : Kadrun ==> 2004/12/31 - Dupont, Jean"_s);
    QVERIFY(!m_list->isSaleRow(1));
    QCOMPARE(m_list->statusText(1, u" par Nom de produit "_s), u" Trier par Nom de produit"_s);

    // setSelectedRow takes a list row and selectedRow returns it unchanged; the sale number
    // confirms that the right sale is selected.
    m_list->setSelectedRow(rowOfSale(3));
    QCOMPARE(m_list->selectedRow(), rowOfSale(3));
    QCOMPARE(m_list->saleNumber(m_list->selectedRow()), 3);
}

void TestSalesGrid::deletingTheLastSaleHidesTheGrid()
{
    // Month 0, year 2005, channel 0: only sale 3 matches, so deleting it leaves the filter empty.
    const SalesFilter january2005OtherChannels{0, u"2005"_s, 0};
    makeList();
    QVERIFY(m_list->FillSalesGrid(january2005OtherChannels));
    QCOMPARE(shownSales(), QList<qint64>{3});
    QVERIFY(!m_grid->isHidden());

    // SupprimerVente takes a sale number, not a row.
    QVERIFY(m_list->SupprimerVente(m_list->saleNumber(rowOfSale(3))));
    // A refill with nothing to show returns false, hides the grid and leaves no rows, group rows
    // included.
    QVERIFY(!m_list->RefreshSalesGrid(january2005OtherChannels));
    QVERIFY(m_grid->isHidden());
    QCOMPARE(m_list->rowCount(), 0);
    QVERIFY(m_list->SupprimerVente(3)); // already gone: nothing to do
}

void TestSalesGrid::columnWidthsAreReadAndStored()
{
    // W keys are one more than the grid column: W3 sets column 2. W5 holds text that is not a
    // number, so column 4 falls back to its default of 200.
    m_settings->setValue(u"Liste"_s, u"W3"_s, u"120"_s);
    m_settings->setValue(u"Liste"_s, u"W5"_s, u"wide"_s);
    makeList();
    QVERIFY(m_list->FillSalesGrid({}));
    // The first column also holds the two group levels' indentation.
    const int treeMargin = 2 * m_grid->indentation();
    // Column 0 defaults to 100 plus the tree margin; reading widths stores nothing, so W1 is still
    // absent.
    QCOMPARE(m_grid->columnWidth(0), 100 + treeMargin);
    QCOMPARE(m_grid->columnWidth(2), 120);
    QCOMPARE(m_grid->columnWidth(4), 200); // unreadable: the default
    QVERIFY(!m_settings->contains(ApplicationTitle, u"Liste"_s, u"W1"_s));

    // Resizing a section writes its width back at once; for column 0 the tree margin is taken off
    // first, so 90 plus the margin is stored as 90.
    m_grid->header()->resizeSection(1, 150);
    QCOMPARE(m_settings->value(u"Liste"_s, u"W2"_s), u"150"_s);
    m_grid->header()->resizeSection(0, 90 + treeMargin);
    QCOMPARE(m_settings->value(u"Liste"_s, u"W1"_s), u"90"_s);
    // A refill applies the stored widths again, with the margin added back for column 0.
    QVERIFY(m_list->RefreshSalesGrid({}));
    QCOMPARE(m_grid->columnWidth(1), 150);
    QCOMPARE(m_grid->columnWidth(0), 90 + treeMargin);
}

// "Date de Vente " is wider than its default 80 at a larger font; a stored width stays as
// the seller left it, even when it cuts the header.
void TestSalesGrid::defaultWidthsFitTheHeadersAtTheGridsFont()
{
    // The stored 60 for column 4 must survive the fitting even though it is narrower than the
    // header text at 20 points.
    m_settings->setValue(u"Liste"_s, u"W5"_s, u"60"_s);
    makeList();
    QFont large = m_grid->font();
    large.setPointSize(20);
    m_grid->setFont(large);
    QVERIFY(m_list->FillSalesGrid({}));
    const QHeaderView *header = m_grid->header();
    const QFontMetrics metrics(header->font());
    // A header needs its text width plus the header margin on each side; column 0 also carries the
    // tree margin, which is taken off before comparing.
    const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const int treeMargin = 2 * m_grid->indentation();
    for (int column = 0; column < 8; ++column) {
        const QString text = m_list->model()->headerData(column, Qt::Horizontal).toString();
        const int needed = metrics.horizontalAdvance(text) + margins;
        const int width = m_grid->columnWidth(column) - (column == 0 ? treeMargin : 0);
        if (column == 4)
            QCOMPARE(width, 60);
        else
            QVERIFY2(width >= needed,
                     qPrintable(u"%1: %2 < %3"_s.arg(text).arg(width).arg(needed)));
    }
    // Nothing was stored by the fitting itself.
    QVERIFY(!m_settings->contains(ApplicationTitle, u"Liste"_s, u"W3"_s));
}

QTEST_MAIN(TestSalesGrid)
#include "tst_salesgrid.moc"

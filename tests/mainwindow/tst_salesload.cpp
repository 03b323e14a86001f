/*
 * Checks that the sales grid filled on a thread ends as the fill at once ends. For each filter and
 * sort, the background fill must give the same rows, sort column, notice and status. A fill at
 * once started while the thread reads keeps its rows. A read that fails is reported through the
 * callback, the status and the notice, and leaves the grid empty. The main window loaded in
 * background must show the rows of a window opened at once. Each test builds a MainWindowFixture,
 * adds four sales, and waits with QTRY_ until the completion callback or signal has come once.
 */
#include "tst_frmmain_fixture.h"

#include "CommandRegistry.h"
#include "MonthRibbon.h"
#include "cBugList.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTreeView>

using namespace Qt::StringLiterals;

// The grid filled on a thread at the start: the same rows as a fill at once, a fill begun
// meanwhile wins, a failed read is told as the fill at once tells it.
class TestSalesLoad : public QObject
{
    Q_OBJECT
private slots:
    void backgroundFillShowsWhatTheFillAtOnceShows_data();
    void backgroundFillShowsWhatTheFillAtOnceShows();
    void aFillBegunMeanwhileDropsTheBackgroundRows();
    void failedBackgroundReadIsToldAndShowsNoRow();
    void windowLoadingInBackgroundEndsAsTheLoadAtOnce();

private:
    // Sales of 2025 and 2026 on both channels.
    static void addSales(MainWindowFixture &f);
    // Every row's eleven cells, in display order.
    static QList<QStringList> rows(const cBugList &list);
};

// Three sales fall in 2026 (two in January, one in March) and one in 2025, so a 2026 filter leaves
// out the Martin sale.
void TestSalesLoad::addSales(MainWindowFixture &f)
{
    f.addSales({{u"20260105"_s, u"1"_s, u"Dupont"_s},
                {u"20250310"_s, u"0"_s, u"Martin"_s},
                {u"20260107"_s, u"0"_s, u"Albert"_s},
                {u"20260320"_s, u"1"_s, u"Bernard"_s}});
}

// Reads cells through cellText with 1-based rows and columns. An empty grid gives an empty list,
// which is how the case without sales compares.
QList<QStringList> TestSalesLoad::rows(const cBugList &list)
{
    QList<QStringList> cells;
    for (int row = 1; row <= list.rowCount(); ++row) {
        QStringList line;
        for (int col = 1; col <= 11; ++col)
            line << list.cellText(row, col);
        cells << line;
    }
    return cells;
}

// Month 12 means every month, and the test then leaves the year filter empty. A sortColumn of 0
// means no sort; other values go both to SortByColumn and to the thread.
void TestSalesLoad::backgroundFillShowsWhatTheFillAtOnceShows_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("sortColumn");
    QTest::newRow("all months, all channels") << 12 << 2 << 0;
    QTest::newRow("January 2026, web shop") << 0 << 1 << 0;
    // None of the four sales falls in month 5, so both fills find nothing and must report false
    // with the same notice.
    QTest::newRow("a month without sales") << 5 << 2 << 0;
    QTest::newRow("sorted by customer on the thread") << 12 << 2 << 4;
}

void TestSalesLoad::backgroundFillShowsWhatTheFillAtOnceShows()
{
    QFETCH(int, month);
    QFETCH(int, channel);
    QFETCH(int, sortColumn);
    MainWindowFixture f;
    addSales(f);
    // Months below 12 select one month of 2026, and 12 selects all months of every year: for
    // example, the first row reads all four sales.
    const SalesFilter filter{month, month < 12 ? u"2026"_s : QString(), channel};
    SalesDatabase database(f.home);
    QTreeView grid;
    QLabel notice;

    // The fill at once is the reference: its found flag, its rows after any sort and its notice
    // text are recorded before the background fill reuses the same label.
    cBugList atOnce(f.ctx, *f.settings, database);
    atOnce.Initialise(&grid, u"TRI:6"_s);
    atOnce.setNotice(&notice);
    const bool found = atOnce.FillSalesGrid(filter);
    if (sortColumn > 0)
        atOnce.SortByColumn(sortColumn);
    const QList<QStringList> expected = rows(atOnce);
    const QString expectedNotice = notice.text();

    QTreeView backgroundGrid;
    cBugList inBackground(f.ctx, *f.settings, database);
    inBackground.Initialise(&backgroundGrid, u"TRI:6"_s);
    // Sharing the notice label lets the last checks see whether the background fill writes the
    // text the fill at once left there.
    inBackground.setNotice(&notice);
    QList<bool> filled;
    inBackground.FillSalesGridInBackground(filter, sortColumn,
                                           [&filled](bool rowsFound) { filled << rowsFound; });
    QTRY_COMPARE(filled.size(), 1);
    QCOMPARE(filled[0], found);
    QCOMPARE(rows(inBackground), expected);
    // A sort is kept only when rows were found; with an empty grid the sort column is expected
    // back at 0.
    QCOMPARE(inBackground.sortColumn(), found ? sortColumn : 0);
    QCOMPARE(inBackground.noticeReason(), atOnce.noticeReason());
    QCOMPARE(notice.text(), expectedNotice);
    // Even a fill that finds no row must leave a successful status; only a failed read sets it
    // false, as failedBackgroundReadIsToldAndShowsNoRow checks.
    QVERIFY(inBackground.lastStatus());
}

// A fill at once while the thread reads (a month pressed at the start) must not be
// overwritten by the older rows when they arrive; the caller still hears that the load
// is over.
void TestSalesLoad::aFillBegunMeanwhileDropsTheBackgroundRows()
{
    MainWindowFixture f;
    addSales(f);
    SalesDatabase database(f.home);
    QTreeView grid;
    cBugList list(f.ctx, *f.settings, database);
    list.Initialise(&grid, u"TRI:6"_s);

    QList<bool> staleCalls;
    // The background fill gets an empty filter and no sort. The fill at once follows before the
    // test waits, so it starts while the thread's result has not yet been taken in.
    list.FillSalesGridInBackground({}, 0, [&staleCalls](bool found) { staleCalls << found; });
    QVERIFY(list.FillSalesGrid({2, u"2026"_s, 2}));
    const QList<QStringList> march = rows(list);
    QVERIFY(!march.isEmpty());

    QTRY_COMPARE(staleCalls.size(), 1);
    QVERIFY(staleCalls[0]); // told what the grid shows: March's rows
    // The grid still shows March's rows: the older background rows were dropped, not merged or
    // appended.
    QCOMPARE(rows(list), march);
}

void TestSalesLoad::failedBackgroundReadIsToldAndShowsNoRow()
{
    MainWindowFixture f;
    addSales(f);
    // The password differs from the one the fixture's data uses, so the thread's read fails.
    SalesDatabase wrongPassword(f.home, u"pas le bon"_s);
    QTreeView grid;
    QLabel notice;
    cBugList list(f.ctx, *f.settings, wrongPassword);
    list.Initialise(&grid, u"TRI:6"_s);
    list.setNotice(&notice);
    QList<bool> filled;
    list.FillSalesGridInBackground({}, 0, [&filled](bool rowsFound) { filled << rowsFound; });
    QTRY_COMPARE(filled.size(), 1);
    QVERIFY(!filled[0]);
    QVERIFY(!list.lastStatus());
    // The failed status must carry a message to show, not only a false value.
    QVERIFY(!list.lastStatus().message.defaultText().isEmpty());
    QCOMPARE(list.noticeReason(), SalesGridNotice::Reason::ReadFailed);
    QCOMPARE(list.rowCount(), 0);
}

void TestSalesLoad::windowLoadingInBackgroundEndsAsTheLoadAtOnce()
{
    MainWindowFixture f;
    addSales(f);
    // The reference rows and year count come from a window opened the normal way. That window is
    // then destroyed, so that a second FrmMain can load in background over the same database.
    const QList<QStringList> expected = rows(f.open().salesList());
    QVERIFY(!expected.isEmpty());
    const int years = f.window->monthRibbon()->yearList()->count();
    f.window.reset();

    FrmMain window(f.ctx, *f.settings, *f.database, f.home);
    QSignalSpy loaded(&window, &FrmMain::salesLoaded);
    window.loadSales(FrmMain::Fill::InBackground);
    // Until the rows are in, nothing offers to print an empty list.
    QVERIFY(!window.commands().isEnabled(u"PRINT"_s));
    // The year list is filled before the rows arrive: it already has the count that the window
    // opened at once had.
    QCOMPARE(window.monthRibbon()->yearList()->count(), years);
    QTRY_COMPARE(loaded.count(), 1);
    QCOMPARE(rows(window.salesList()), expected);
    // PRINT is enabled only once salesLoaded has fired and the rows are in.
    QVERIFY(window.commands().isEnabled(u"PRINT"_s));
}

QTEST_MAIN(TestSalesLoad)
#include "tst_salesload.moc"

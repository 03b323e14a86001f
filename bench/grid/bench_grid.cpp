// Times the main window's sales grid on made-up sales:
//
//   bench_grid [--folder DIR] [N ...]
//       N: sales counts (default 10000 100000 1000000);
//       DIR: where the sample files are kept ("ventes-N.ven"), reused when they are there
//            (default: a folder under the system's temporary folder).
//
// For each N, in a process of its own so that its peak memory is its own:
//   - RefreshSalesGrid alone (median processor time) beside the database's raw read
//     (readGridSales into nothing), and their ratio;
//   - the process's peak memory (VmHWM) once the grid is filled and shown;
//   - expanding every group, sorting inside the groups by one column, and scrolling the
//     shown grid from top to bottom in 200 jumps, each painted (offscreen);
//   - RefreshSalesGrid again with the sales grouped by customer ("TRI:4") and by net amount
//     ("TRI:7") instead of by product ("TRI:6", the default).
// Times are processor time (user + system) of this process: the machine is shared.

#include "AppContext.h"
#include "Measures.h"
#include "SalesDatabase.h"
#include "SalesGridModel.h"
#include "SampleSales.h"
#include "SettingsStore.h"
#include "cBugList.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTreeView>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

QString sampleFile(const QString &folder, int n)
{
    return QDir(folder).filePath(u"ventes-%1.ven"_s.arg(n));
}

int measureOne(const QString &file, int n)
{
    QTemporaryDir config;
    SettingsStore settings(config.path());
    AppContext ctx;
    ctx.phrases.LoadDefaultPhrases();
    SalesDatabase database(file);
    if (DbStatus open = database.OpenSalesDatabase(); !open) {
        std::fprintf(stderr, "%s\n", qPrintable(open.message.defaultText()));
        return 1;
    }

    QTreeView view;
    view.resize(1400, 900);
    cBugList list(ctx, settings, database);
    list.Initialise(&view, settings.storedText(Settings::SortKey), 0);
    if (!list.FillSalesGrid({})) {
        std::fprintf(stderr, "no sales read: %s\n",
                     qPrintable(list.lastStatus().message.defaultText()));
        return 1;
    }
    list.SortByColumn(10);
    list.expandAllGroups();
    view.show();
    QApplication::processEvents();
    const double peakAfterFill = peakMb();

    const int repeats = n >= 1000000 ? 3 : 5;
    const double raw = medianMs(
        repeats, [&] { database.sales().readGridSales(SalesFilter{}, [](GridSale &&) {}); });
    const double refresh = medianMs(repeats, [&] { list.RefreshSalesGrid({}); });
    QApplication::processEvents();
    const double peakAfterRefreshes = peakMb();
    const int gridRows = list.rowCount();

    const double expand = medianMs(repeats, [&] {
        view.collapseAll();
        list.expandAllGroups();
        view.viewport()->repaint();
    });
    const double sort = medianMs(repeats,
                                 [&] {
                                     list.SortByColumn(4);
                                     list.SortByColumn(10);
                                 }) /
                        2;

    // Grouped by the customer's name: a text to compare for every sale.
    list.setSortKey(u"TRI:4"_s);
    const double refreshByName = medianMs(repeats, [&] { list.RefreshSalesGrid({}); });
    const int rowsByName = list.rowCount();
    // Grouped by the net amount: an amount read as a number for every sale.
    list.setSortKey(u"TRI:7"_s);
    const double refreshByAmount = medianMs(repeats, [&] { list.RefreshSalesGrid({}); });
    const int rowsByAmount = list.rowCount();

    QScrollBar *bar = view.verticalScrollBar();
    constexpr int Jumps = 200;
    double worstJump = 0;
    const double scrollStart = processMs();
    for (int i = 0; i <= Jumps; ++i) {
        const double start = processMs();
        bar->setValue(int(qint64(bar->maximum()) * i / Jumps));
        view.viewport()->repaint();
        worstJump = std::max(worstJump, processMs() - start);
    }
    const double scroll = processMs() - scrollStart;

    std::printf("%9d sales, %7d grid rows | refresh %8.1f ms | raw read %8.1f ms | ratio %4.2f"
                " | peak %6.1f MB (after %d refreshes %6.1f MB)\n",
                n, gridRows, refresh, raw, refresh / raw, peakAfterFill, repeats,
                peakAfterRefreshes);
    std::printf("%9s expand all %7.1f ms | sort in groups %7.1f ms | scroll %d jumps %7.1f ms,"
                " worst jump %5.1f ms\n",
                "", expand, sort, Jumps, scroll, worstJump);
    std::printf("%9s grouped by customer (TRI:4): refresh %8.1f ms, ratio %4.2f, %d grid rows\n",
                "", refreshByName, refreshByName / raw, rowsByName);
    std::printf("%9s grouped by net amount (TRI:7): refresh %8.1f ms, ratio %4.2f, %d grid rows\n",
                "", refreshByAmount, refreshByAmount / raw, rowsByAmount);
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);

    // One measure, in a process of its own (started below).
    if (arguments.size() == 3 && arguments.first() == u"--one")
        return measureOne(arguments.at(1), arguments.at(2).toInt());

    QString folder = QDir(QDir::tempPath()).filePath(u"kadrun-bench-grid"_s);
    if (arguments.size() >= 2 && arguments.first() == u"--folder") {
        folder = arguments.at(1);
        arguments = arguments.mid(2);
    }
    QList<int> counts;
    for (const QString &argument : arguments) {
        bool ok = false;
        const int n = argument.toInt(&ok);
        if (!ok || n <= 0) {
            std::fprintf(stderr, "usage: bench_grid [--folder DIR] [number of sales ...]\n");
            return 2;
        }
        counts << n;
    }
    if (counts.isEmpty())
        counts = {10000, 100000, 1000000};
    QDir().mkpath(folder);
    for (int n : counts) {
        if (!ensureSampleDatabase(sampleFile(folder, n), n)) {
            std::fprintf(stderr, "could not build the sample of %d sales\n", n);
            return 1;
        }
        std::fflush(stdout);
        const int code = QProcess::execute(QCoreApplication::applicationFilePath(),
                                           {u"--one"_s, sampleFile(folder, n), QString::number(n)});
        if (code != 0)
            return 1;
    }
    return 0;
}

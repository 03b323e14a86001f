// Times the main window's sales grid on made-up sales, with every month shown:
//
//   bench_grid [--folder DIR] [N ...]
//       N: sales counts (default 100000 1000000);
//       DIR: where the sample files are kept ("ventes-N.ven"), reused when they are there
//            (default: a folder under the system's temporary folder). A sample is never
//            opened there: each run works on a copy of it in a scratch folder.
//
// For each N, in a process of its own so that its peak memory is its own:
//   - the first open of the copy (a base made before the grid's index gets it then, once);
//   - the grid's read of its keys alone beside the whole rows' read, into nothing;
//   - the first screen: the fill as the window makes it (grouped by the stored sort key,
//     sorted by date), shown and painted;
//   - what makes it usable: scrolling to the end, sorting by the customer and by the
//     address, grouping by another sort key (customer, net amount), a search through every
//     row for a term no row holds, the print's copy of the grid (on the window thread) and
//     its read and layout of every row (on the drawing thread), and the month and channel
//     filters;
//   - the refill after a filter change (a month, then every month again), as the refresh
//     command makes it;
//   - the process's peak memory (VmHWM) after the first screen and at the end.
// With BENCH_FIRST_ONLY set, the process given "--one FILE N" times the first screen's
// steps alone and ends there (for a profiler).
// Times are wall-clock milliseconds of the step (the machine is shared: a median where a
// step is repeated), processor time in brackets where the two may part.

#include "AppContext.h"
#include "ItemModelList.h"
#include "Measures.h"
#include "SaleSearch.h"
#include "SalesDatabase.h"
#include "SalesGridModel.h"
#include "SalesListLayout.h"
#include "SampleSales.h"
#include "SettingsStore.h"
#include "cBugList.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTreeView>

#include <cstdio>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

QString sampleFile(const QString &folder, int n)
{
    return QDir(folder).filePath(u"ventes-%1.ven"_s.arg(n));
}

double wallMs()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return double(clock.nsecsElapsed()) / 1e6;
}

struct Timed
{
    double wall;
    double cpu;
};

Timed timed(const std::function<void()> &work)
{
    const double wall = wallMs();
    const double cpu = processMs();
    work();
    return {wallMs() - wall, processMs() - cpu};
}

void line(const char *what, Timed time)
{
    std::printf("%12s %-44s %8.1f ms (cpu %8.1f)\n", "", what, time.wall, time.cpu);
}

int measureOne(const QString &file, int n)
{
    QTemporaryDir config;
    SettingsStore settings(config.path());
    AppContext ctx;
    ctx.phrases.LoadDefaultPhrases();
    SalesDatabase database(file);
    const Timed open = timed([&] { database.OpenSalesDatabase(); });
    if (DbStatus opened = database.OpenSalesDatabase(); !opened) {
        std::fprintf(stderr, "%s\n", qPrintable(opened.message.defaultText()));
        return 1;
    }

    // The first screen, as the window makes it: filled, sorted by date, expanded, painted.
    const bool firstOnly = qEnvironmentVariableIsSet("BENCH_FIRST_ONLY");
    QTreeView view;
    view.resize(1400, 900);
    cBugList list(ctx, settings, database);
    const Timed firstScreen = timed([&] {
        list.Initialise(&view, settings.storedText(Settings::SortKey), 0);
        double t = wallMs();
        const auto lap = [&](const char *what) {
            if (firstOnly)
                std::printf("  %s %.1f ms\n", what, wallMs() - t);
            t = wallMs();
        };
        if (!list.FillSalesGrid({}))
            return;
        lap("fill");
        list.SortByColumn(10);
        lap("sort");
        list.expandAllGroups();
        lap("expand");
        view.show();
        view.viewport()->repaint();
        lap("paint");
    });
    if (list.rowCount() == 0) {
        std::fprintf(stderr, "no sales read: %s\n",
                     qPrintable(list.lastStatus().message.defaultText()));
        return 1;
    }
    const double peakAfterFirstScreen = peakMb();
    if (firstOnly) {
        std::printf("first screen %.1f ms cpu %.1f\n", firstScreen.wall, firstScreen.cpu);
        return 0;
    }
    QApplication::processEvents();
    const int repeats = n >= 1000000 ? 3 : 5;
    const double keys = medianMs(
        repeats, [&] { database.sales().readGridKeys(SalesFilter{}, [](GridSale &&) {}); }, wallMs);
    const double whole = medianMs(
        1, [&] { database.sales().readGridSales(SalesFilter{}, [](GridSale &&) {}); }, wallMs);

    const int gridRows = list.rowCount();

    QScrollBar *bar = view.verticalScrollBar();
    const Timed toTheEnd = timed([&] {
        bar->setValue(bar->maximum());
        view.viewport()->repaint();
    });
    constexpr int Jumps = 200;
    const Timed scroll = timed([&] {
        for (int i = 0; i <= Jumps; ++i) {
            bar->setValue(int(qint64(bar->maximum()) * i / Jumps));
            view.viewport()->repaint();
        }
    });
    const auto sortBy = [&](int column) {
        return timed([&] {
            list.SortByColumn(column);
            view.viewport()->repaint();
        });
    };
    const Timed byCustomer = sortBy(4);
    const Timed byAddress = sortBy(7);
    const Timed backToDate = sortBy(10);

    // A search for a term no row holds reads every row's customer.
    const Timed search = timed([&] {
        SaleSearch find;
        SaleSearch::Columns columns{};
        columns[3] = true;
        find.searchNext(u"#none#"_s, SaleSearch::Where::Anywhere, columns, list.rowCount(),
                        [&](int row, int column) { return list.cellText(row, column); });
    });

    SalesFilter filter; // every month, every channel
    // The sales list's print and PDF: the window thread copies the grid's rows and order,
    // the drawing thread reads every row's texts in one pass and lays the pages out.
    std::shared_ptr<SalesGridModel> printCopy;
    const Timed printCopying = timed([&] { printCopy = list.model()->copyForReading(); });
    const Timed printLayout = timed([&] {
        printCopy->readEveryText();
        const ItemModelList rows(printCopy);
        SalesListLayout(QSize(6600, 4700)).layout(rows, u"Ventes de l'année "_s, u"2026"_s, 6);
    });
    printCopy.reset();

    const auto refill = [&] {
        return timed([&] {
            list.RefreshSalesGrid(filter);
            list.SortByColumn(10);
            list.expandAllGroups();
            view.viewport()->repaint();
        });
    };
    list.setSortKey(u"TRI:4"_s);
    const Timed groupedByCustomer = refill();
    list.setSortKey(u"TRI:7"_s);
    const Timed groupedByAmount = refill();
    list.setSortKey(u"TRI:6"_s);

    filter = {5, u"2020"_s, 2};
    const Timed oneMonth = refill();
    const int monthRows = list.rowCount();
    filter.channel = 1;
    const Timed oneMonthWeb = refill();
    filter = {12, QString(), 1};
    const Timed everyMonthWeb = refill();
    filter.channel = 2;
    std::vector<double> refills;
    for (int i = 0; i < repeats; ++i)
        refills.push_back(refill().wall);
    const double everyMonth = median(refills);

    std::printf("%9d sales, %d grid rows, %.0f MB file\n", n, gridRows,
                double(QFile(file).size()) / 1048576.0);
    line("first open (index made once if missing)", open);
    std::printf("%12s %-44s %8.1f ms\n", "", "read of the grid's keys (median)", keys);
    std::printf("%12s %-44s %8.1f ms\n", "", "read of the whole rows", whole);
    line("FIRST SCREEN: filled, sorted, painted", firstScreen);
    std::printf("%12s %-44s %8.1f MB\n", "", "peak memory after the first screen",
                peakAfterFirstScreen);
    line("scroll to the end, painted", toTheEnd);
    line(qPrintable(u"scroll top to end, %1 jumps painted"_s.arg(Jumps)), scroll);
    line("sort by customer", byCustomer);
    line("sort by address", byAddress);
    line("sort by date again", backToDate);
    line("search every row's customer", search);
    line("print: copy of the grid (window thread)", printCopying);
    line("print: every row read and laid out (worker)", printLayout);
    line("refill grouped by customer (TRI:4)", groupedByCustomer);
    line("refill grouped by net amount (TRI:7)", groupedByAmount);
    line(qPrintable(u"refill, one month (%1 rows)"_s.arg(monthRows)), oneMonth);
    line("refill, one month, one channel", oneMonthWeb);
    line("refill, every month, one channel", everyMonthWeb);
    std::printf("%12s %-44s %8.1f ms\n", "", "REFILL, every month again (median)", everyMonth);
    std::printf("%12s %-44s %8.1f MB\n", "", "PEAK MEMORY at the end", peakMb());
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
        counts = {100000, 1000000};
    QDir().mkpath(folder);
    for (int n : counts) {
        if (!ensureSampleDatabase(sampleFile(folder, n), n)) {
            std::fprintf(stderr, "could not build the sample of %d sales\n", n);
            return 1;
        }
        QTemporaryDir scratch;
        const QString copy = sampleFile(scratch.path(), n);
        if (!QFile::copy(sampleFile(folder, n), copy)) {
            std::fprintf(stderr, "could not copy the sample of %d sales\n", n);
            return 1;
        }
        std::fflush(stdout);
        const int code = QProcess::execute(QCoreApplication::applicationFilePath(),
                                           {u"--one"_s, copy, QString::number(n)});
        if (code != 0)
            return 1;
    }
    return 0;
}

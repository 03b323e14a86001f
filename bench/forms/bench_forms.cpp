// Times the opening of the review window on made-up sales:
//
//   bench_forms [--folder DIR] [N]
//       N: sales count (default 100000);
//       DIR: where the sample file "ventes-N.ven" is kept, reused when it is there
//            (default: the grid benchmark's folder under the system's temporary folder).
//
// One opening is: making FrmWorking over a parsed French notification (its lists read from
// the database), showing it and processing events until its first paint. The database is
// opened once beforehand, as the program keeps its connection for the run. Prints the
// median of 21 openings (after one that is not counted) in wall-clock time, the latency the
// seller sees, and in processor time of this process; then the part of it spent reading
// the lists.

#include "AppContext.h"
#include "FrmWorking.h"
#include "Measures.h"
#include "OrderMailParser.h"
#include "SaleFieldGrid.h"
#include "SalesDatabase.h"
#include "SampleSales.h"
#include "SettingsStore.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

constexpr int Repeats = 21;

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    const std::optional<SampleDatabase> sample =
        sampleDatabaseFor(app.arguments().mid(1), "bench_forms");
    if (!sample)
        return 2;

    QFile mail(QString::fromUtf8(KADRUN_NOTIFICATION));
    if (!mail.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "missing %s\n", KADRUN_NOTIFICATION);
        return 1;
    }
    const QString text = QString::fromUtf8(mail.readAll());

    QTemporaryDir config;
    SettingsStore settings(config.path());
    AppContext ctx;
    ctx.phrases.LoadDefaultPhrases();
    SalesDatabase database(sample->file);
    if (DbStatus open = database.OpenSalesDatabase(); !open) {
        std::fprintf(stderr, "%s\n", qPrintable(open.message.defaultText()));
        return 1;
    }

    std::vector<double> wall, cpu, lists;
    for (int i = 0; i <= Repeats; ++i) {
        const std::optional<ParsedOrder> order = OrderMailParser::recognize(text);
        if (!order) {
            std::fprintf(stderr, "the notification is not recognised\n");
            return 1;
        }
        const QString caption = u"Ruroded! 2024031512345"_s;
        QElapsedTimer clock;
        clock.start();
        const double cpuStart = processMs();
        {
            FrmWorking window(ctx, settings, database, *order, caption, NotificationSender{});
            PaintWatch watch;
            window.installEventFilter(&watch);
            window.show();
            while (!watch.painted)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (i > 0) {
                wall.push_back(double(clock.nsecsElapsed()) / 1e6);
                cpu.push_back(processMs() - cpuStart);
            }
            window.hide();
        }
        QCoreApplication::processEvents();

        // The lists alone, on a grid that is never shown.
        if (i > 0) {
            SaleFieldGrid grid(ctx, settings);
            QElapsedTimer listClock;
            listClock.start();
            grid.loadLists(database);
            lists.push_back(double(listClock.nsecsElapsed()) / 1e6);
        }
    }
    std::printf(
        "review window opening at %d sales (median of %d): %.1f ms wall, %.1f ms processor; "
        "reading its lists: %.1f ms\n",
        sample->sales, Repeats, median(wall), median(cpu), median(lists));
    return 0;
}

// bench_startup [--program PATH] [--folder DIR] [runs] [sales ...]
// Starts Kadrun headless (offscreen) on an application folder holding the given number of
// sales (0: an empty folder; default 0, 10000, 100000 and 1000000) and reports, as the median
// of several runs, the time from the process start to the main window's first paint, the
// time until the grid shows the sales (a program that fills the grid before it shows the
// window gives no second time: both are then the first paint's) and the process's peak
// memory. Databases are made once and kept under $KADRUN_BENCH_DIR (default:
// ./bench-startup) for the next runs: copied from DIR's "ventes-N.ven" (the grid
// benchmark's samples) when it has one, which is never opened there, else built. A base
// made before the grid's index gets it when first opened: that is done, and timed, before
// the runs, unless --program times another build of Kadrun (an older one, to compare)
// instead of this build's.

#include "SalesDatabase.h"
#include "SampleSales.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

struct Run
{
    qint64 milliseconds = -1;
    qint64 filledMilliseconds = -1;
    qint64 peakKb = -1;
};

Run runOnce(const QString &program, const QString &home)
{
    QTemporaryDir config;
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    environment.insert(u"KADRUN_HOME"_s, home);
    environment.insert(u"XDG_CONFIG_HOME"_s, config.path());
    environment.insert(u"KADRUN_EXIT_AFTER_FIRST_PAINT"_s, u"1"_s);
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    const qint64 start = QDateTime::currentMSecsSinceEpoch();
    process.start(program, {});
    if (!process.waitForFinished(300'000))
        process.kill();
    const QString out = QString::fromLocal8Bit(process.readAllStandardOutput());
    static const QRegularExpression line(u"first-paint-epoch-ms (\\d+) peak (\\d+)"_s);
    static const QRegularExpression filledLine(u"grid-filled-epoch-ms (\\d+) peak (\\d+)"_s);
    const QRegularExpressionMatch match = line.match(out);
    if (!match.hasMatch())
        return {};
    Run run{match.captured(1).toLongLong() - start, -1, match.captured(2).toLongLong()};
    const QRegularExpressionMatch filled = filledLine.match(out);
    run.filledMilliseconds =
        filled.hasMatch() ? filled.captured(1).toLongLong() - start : run.milliseconds;
    if (filled.hasMatch())
        run.peakKb = std::max(run.peakKb, filled.captured(2).toLongLong());
    return run;
}

bool prepare(const QString &home, int sales, const QString &samples, bool openOnce)
{
    QDir().mkpath(home);
    const QString file = home + u"/Vente.ven"_s;
    if (sales == 0)
        return true;
    if (!QFile::exists(file)) {
        const QString sample = QDir(samples).filePath(u"ventes-%1.ven"_s.arg(sales));
        if (!samples.isEmpty() && QFile::exists(sample)) {
            if (!QFile::copy(sample, file))
                return false;
        } else {
            std::printf("building %d sales...\n", sales);
            std::fflush(stdout);
            SalesDatabase database(home);
            if (!buildSampleDatabase(database, sales))
                return false;
        }
    }
    if (openOnce) {
        QElapsedTimer clock;
        clock.start();
        SalesDatabase database(home);
        if (!database.OpenSalesDatabase())
            return false;
        std::printf("%10d first open before the runs: %lld ms\n", sales,
                    static_cast<long long>(clock.elapsed()));
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    QString program = QString::fromUtf8(KADRUN_PROGRAM);
    bool thisBuild = true;
    QString samples;
    while (arguments.size() >= 2 && arguments.first().startsWith(u"--"_s)) {
        if (arguments.first() == u"--program"_s) {
            program = arguments.at(1);
            thisBuild = false;
        } else if (arguments.first() == u"--folder"_s) {
            samples = arguments.at(1);
        } else {
            break;
        }
        arguments = arguments.mid(2);
    }
    const int runs = arguments.isEmpty() ? 7 : arguments.takeFirst().toInt();
    QList<int> sizes;
    for (const QString &size : arguments)
        sizes << size.toInt();
    if (sizes.isEmpty())
        sizes = {0, 10'000, 100'000, 1'000'000};
    const QString root =
        qEnvironmentVariable("KADRUN_BENCH_DIR", QDir::currentPath() + u"/bench-startup"_s);

    std::printf("%10s %16s %16s %10s\n", "sales", "first paint ms", "grid filled ms", "peak MB");
    for (const int sales : sizes) {
        const QString home = root + u"/sales-"_s + QString::number(sales);
        if (sales == 0)
            QDir(home).removeRecursively(); // an empty folder each time: seeded at start
        if (!prepare(home, sales, samples, thisBuild)) {
            std::printf("%10d  could not build the database\n", sales);
            continue;
        }
        QList<qint64> times;
        QList<qint64> filledTimes;
        qint64 peak = 0;
        for (int i = 0; i < runs; ++i) {
            if (sales == 0)
                QDir(home).removeRecursively();
            const Run run = runOnce(program, home);
            if (run.milliseconds < 0) {
                std::printf("%10d  run %d gave no time\n", sales, i);
                continue;
            }
            times << run.milliseconds;
            filledTimes << run.filledMilliseconds;
            peak = std::max(peak, run.peakKb);
        }
        if (times.isEmpty())
            continue;
        std::sort(times.begin(), times.end());
        std::sort(filledTimes.begin(), filledTimes.end());
        std::printf(
            "%10d %16lld %16lld %10.1f\n", sales, static_cast<long long>(times[times.size() / 2]),
            static_cast<long long>(filledTimes[filledTimes.size() / 2]), double(peak) / 1024.0);
        std::fflush(stdout);
    }
    return 0;
}

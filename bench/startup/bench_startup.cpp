// bench_startup [--program PATH] [runs] [sales ...]
// Starts Kadrun headless (offscreen) on an application folder holding the given number of
// sales (0: an empty folder) and reports, as the median of several runs, the time from
// the process start to the main window's first paint, the time until the grid shows the
// sales (a program that fills the grid before it shows the window gives no second time:
// both are then the first paint's) and the process's peak memory. Databases are built once and kept
// under $KADRUN_BENCH_DIR (default: ./bench-startup) for the next runs. --program times another
// build of Kadrun (an older one, to compare) instead of this build's.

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

bool prepare(const QString &home, int sales)
{
    QDir().mkpath(home);
    if (sales == 0 || QFile::exists(home + u"/Vente.ven"_s))
        return true;
    std::printf("building %d sales...\n", sales);
    std::fflush(stdout);
    SalesDatabase database(home);
    return buildSampleDatabase(database, sales);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    QString program = QString::fromUtf8(KADRUN_PROGRAM);
    if (arguments.size() >= 2 && arguments.first() == u"--program"_s) {
        program = arguments.at(1);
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
        if (!prepare(home, sales)) {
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

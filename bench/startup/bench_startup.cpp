// bench_startup [runs] [sales ...]
// Starts Kadrun headless (offscreen) on an application folder holding the given number of
// sales (0: an empty folder) and reports, as the median of several runs, the time from
// the process start to the main window's first paint (the grid is filled before it) and
// the process's peak memory. Databases are built once and kept under
// $KADRUN_BENCH_DIR (default: ./bench-startup) for the next runs.

#ifdef KADRUN_HAVE_SAMPLE_SALES
#include "SalesDatabase.h"
#include "SampleSales.h"
#endif

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

struct Run
{
    qint64 milliseconds = -1;
    qint64 peakKb = -1;
};

Run runOnce(const QString &home)
{
    QTemporaryDir config;
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("KADRUN_HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    environment.insert(QStringLiteral("KADRUN_EXIT_AFTER_FIRST_PAINT"), QStringLiteral("1"));
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::SeparateChannels);
    const qint64 start = QDateTime::currentMSecsSinceEpoch();
    program.start(QStringLiteral(KADRUN_PROGRAM), {});
    if (!program.waitForFinished(300'000))
        program.kill();
    const QString out = QString::fromLocal8Bit(program.readAllStandardOutput());
    static const QRegularExpression line(QStringLiteral("first-paint-epoch-ms (\\d+) peak (\\d+)"));
    const QRegularExpressionMatch match = line.match(out);
    if (!match.hasMatch())
        return {};
    return {match.captured(1).toLongLong() - start, match.captured(2).toLongLong()};
}

bool prepare(const QString &home, int sales)
{
    QDir().mkpath(home);
    if (sales == 0 || QFile::exists(home + QStringLiteral("/Vente.ven")))
        return true;
#ifdef KADRUN_HAVE_SAMPLE_SALES
    std::printf("building %d sales...\n", sales);
    std::fflush(stdout);
    SalesDatabase database(home);
    return buildSampleDatabase(database, sales);
#else
    return false;
#endif
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    const int runs = arguments.isEmpty() ? 7 : arguments.takeFirst().toInt();
    QList<int> sizes;
    for (const QString &size : arguments)
        sizes << size.toInt();
    if (sizes.isEmpty())
        sizes = {0, 10'000, 100'000, 1'000'000};
    const QString root = qEnvironmentVariable("KADRUN_BENCH_DIR",
                                              QDir::currentPath() + QStringLiteral("/bench-startup"));

    std::printf("%10s %12s %14s\n", "sales", "median ms", "peak MB");
    for (const int sales : sizes) {
        const QString home = root + QStringLiteral("/sales-") + QString::number(sales);
        if (sales == 0)
            QDir(home).removeRecursively(); // an empty folder each time: seeded at start
        if (!prepare(home, sales)) {
            std::printf("%10d  could not build the database\n", sales);
            continue;
        }
        QList<qint64> times;
        qint64 peak = 0;
        for (int i = 0; i < runs; ++i) {
            if (sales == 0)
                QDir(home).removeRecursively();
            const Run run = runOnce(home);
            if (run.milliseconds < 0) {
                std::printf("%10d  run %d gave no time\n", sales, i);
                continue;
            }
            times << run.milliseconds;
            peak = std::max(peak, run.peakKb);
        }
        if (times.isEmpty())
            continue;
        std::sort(times.begin(), times.end());
        std::printf("%10d %12lld %14.1f\n", sales, static_cast<long long>(times[times.size() / 2]),
                    double(peak) / 1024.0);
        std::fflush(stdout);
    }
    return 0;
}

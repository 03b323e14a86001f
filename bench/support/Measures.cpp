/*
 * Helpers shared by the benchmarks: clocks for this process's and its children's processor time, a
 * median of repeated timings, the peak resident memory read from /proc, a sample sales database
 * built once and then reused, and a watcher for a widget's paint. sampleDatabaseFor reads the
 * arguments, picks the file "ventes-N.ven" and has ensureSampleDatabase build it only when it is
 * absent.
 */
#include "Measures.h"

#include "SalesDatabase.h"
#include "SampleSales.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;

double processMs()
{
    timespec now{};
    // Counts the processor time of every thread of this process, in milliseconds.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double childrenMs()
{
    rusage usage{};
    // Counts only children that have ended and been waited for.
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

double median(std::vector<double> values)
{
    // The copy is sorted, so the caller's order stays. For an even count the upper middle is
    // taken: of 4 values, index 2. The vector must not be empty.
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double medianMs(int repeats, const std::function<void()> &work, double (*clock)())
{
    std::vector<double> times;
    for (int i = 0; i < repeats; ++i) {
        const double start = clock();
        work();
        times.push_back(clock() - start);
    }
    return median(times);
}

double peakMb()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
}

bool ensureSampleDatabase(const QString &file, int sales)
{
    if (QFileInfo::exists(file))
        return true;
    std::printf("building %d sample sales in %s ...\n", sales, qPrintable(file));
    std::fflush(stdout);
    // The build goes to a ".part" file that is renamed only after the database has closed, so a
    // build that stops partway never leaves a file that the check above would take as complete.
    const QString partial = file + u".part"_s;
    QFile::remove(partial);
    {
        SalesDatabase database(partial);
        if (!buildSampleDatabase(database, sales))
            return false;
    }
    return QFile::rename(partial, file);
}

std::optional<SampleDatabase> sampleDatabaseFor(QStringList arguments, const char *program)
{
    QString folder = QDir(QDir::tempPath()).filePath(u"kadrun-bench-grid"_s);
    // --folder is read only as the first argument; the optional count comes next.
    if (arguments.size() >= 2 && arguments.first() == u"--folder") {
        folder = arguments.at(1);
        arguments = arguments.mid(2);
    }
    SampleDatabase sample{QString(), 100000};
    if (!arguments.isEmpty()) {
        bool ok = false;
        sample.sales = arguments.first().toInt(&ok);
        if (!ok || sample.sales < 0) {
            std::fprintf(stderr, "usage: %s [--folder DIR] [number of sales]\n", program);
            return std::nullopt;
        }
    }
    QDir().mkpath(folder);
    sample.file = QDir(folder).filePath(u"ventes-%1.ven"_s.arg(sample.sales));
    if (!ensureSampleDatabase(sample.file, sample.sales)) {
        std::fprintf(stderr, "could not build the sample database\n");
        return std::nullopt;
    }
    return sample;
}

bool PaintWatch::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint)
        painted = true;
    // The paint is only noted and passed on, so the widget still paints.
    return QObject::eventFilter(watched, event);
}

#include "Measures.h"

#include "SalesDatabase.h"
#include "SampleSales.h"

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
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double childrenMs()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

double median(std::vector<double> values)
{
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
    const QString partial = file + u".part"_s;
    QFile::remove(partial);
    {
        SalesDatabase database(partial);
        if (!buildSampleDatabase(database, sales))
            return false;
    }
    return QFile::rename(partial, file);
}

bool PaintWatch::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint)
        painted = true;
    return QObject::eventFilter(watched, event);
}

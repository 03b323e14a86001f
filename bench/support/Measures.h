#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QEvent;

// Processor time of this process, and of its finished children, in milliseconds.
double processMs();
double childrenMs();

double median(std::vector<double> values);
// The median time of repeats runs of work, in milliseconds, on the given clock.
double medianMs(int repeats, const std::function<void()> &work, double (*clock)() = processMs);

// Peak resident memory of this process, in MB; -1 when the system does not say.
double peakMb();

// A database of the given number of made-up sales at file, built once (through a ".part"
// file, so that an interrupted build is never taken for a whole one) and reused after.
bool ensureSampleDatabase(const QString &file, int sales);

// The sample database that the arguments "[--folder DIR] [number of sales]" name (the grid
// benchmark's folder under the system's temporary folder and 100,000 sales by default),
// built when it is missing; nothing, after saying why on the error output, when the
// arguments are wrong or the build fails.
struct SampleDatabase
{
    QString file;
    int sales = 0;
};
std::optional<SampleDatabase> sampleDatabaseFor(QStringList arguments, const char *program);

// Installed on a window: tells whether it has painted since.
class PaintWatch : public QObject
{
public:
    bool painted = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

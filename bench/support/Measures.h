#pragma once

#include <QObject>
#include <QString>

#include <functional>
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

// Installed on a window: tells whether it has painted since.
class PaintWatch : public QObject
{
public:
    bool painted = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

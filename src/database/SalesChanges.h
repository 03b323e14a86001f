#pragma once

#include <QFlags>
#include <QObject>

// What a committed change of the base touched. The windows that show the base (the grid,
// the customers window, the chart) refresh what they show from it.
enum class SalesChange
{
    Sales = 0x1,     // sales added, rewritten or deleted (addresses included)
    Catalogue = 0x2, // products or product types
    WholeBase = 0x4, // the whole content replaced (another file opened, a new base)
};
Q_DECLARE_FLAGS(SalesChanges, SalesChange)
Q_DECLARE_OPERATORS_FOR_FLAGS(SalesChanges)

// The one "sales changed" signal of a base, owned by its SalesDatabase and emitted once its
// change has been committed (never for a change that was rolled back).
class SalesChangeSignal : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    void salesChanged(SalesChanges what);

private:
    friend class SalesDatabase;
    void announce(SalesChanges what) { emit salesChanged(what); }
};

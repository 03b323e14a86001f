#pragma once

#include "DbResult.h"

#include <QString>
#include <QStringList>

class SalesDatabase;
class SettingsStore;

// The one year list of the main window and of the chart: the years of the stored sales in
// order, with the chosen year (the year the grid's month filter uses) always among them. Both
// windows select by that year, never by a stored position, so a position means the same year in
// both and opening a window chooses nothing.
class SalesYears
{
public:
    struct List
    {
        QStringList years;
        int chosen = 0; // position of the chosen year in `years`
    };

    // The stored choice, "Stats"/"VAnnee", on four digits; the current year when it is absent
    // or no year. Read once at the start: after it the main window keeps the choice.
    static QString chosenYear(const SettingsStore &settings, int currentYear);
    // The years in their order, the chosen one added in its place when no sale has it.
    static List listed(const QStringList &years, const QString &chosen);
    // The list from the database; a failed read lists the chosen year alone (value) and
    // says why (status).
    static DbResult<List> read(SalesDatabase &database, const QString &chosen, int currentYear);
};

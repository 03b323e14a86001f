/*
 * Builds the one year list that the main window and the chart share. chosenYear turns the stored
 * setting into a four-digit year, listed merges that year into the years read from the database,
 * and read joins the two, still giving a one-year list when the read fails.
 */
#include "SalesYears.h"

#include "SalesDatabase.h"
#include "SettingsStore.h"

#include <algorithm>

using namespace Qt::StringLiterals;

QString SalesYears::chosenYear(const SettingsStore &settings, int currentYear)
{
    const int year = settings.get(Settings::YearText);
    return SettingText::formatYear(year >= 0 ? year : currentYear);
}

SalesYears::List SalesYears::listed(const QStringList &years, const QString &chosen)
{
    List list{years, 0};
    // find_if stops at the first text greater than the chosen one, or at the end when none is:
    // with {"2019", "2023"} and "2021", the year goes in at position 1, and chosen then reads 1.
    if (!list.years.contains(chosen)) {
        const auto later = std::find_if(list.years.begin(), list.years.end(),
                                        [&chosen](const QString &year) { return year > chosen; });
        list.years.insert(later, chosen);
    }
    list.chosen = int(list.years.indexOf(chosen));
    return list;
}

DbResult<SalesYears::List> SalesYears::read(SalesDatabase &database, const QString &chosen,
                                            int currentYear)
{
    const DbResult<QStringList> years = database.counts().FillYearList(currentYear);
    if (!years) {
        DbResult<List> failed = DbResult<List>::failure(years.status);
        failed.value = listed({}, chosen);
        return failed;
    }
    return DbResult<List>::success(listed(years.value, chosen));
}

/*
 * Turns the database's per-product counts into legend columns and picks a whole-number count axis
 * for them.
 */
#include "MonthChart.h"

#include "SalesDatabase.h"

using namespace Qt::StringLiterals;

QString MonthChart::Column::label() const
{
    return name + u"  ("_s + QString::number(count) + u')';
}

MonthChart::Scale MonthChart::countScale(qint64 highest)
{
    constexpr qint64 MostSteps = 10;
    // A highest count of 0 is taken as 1, which gives the scale {1, 1}.
    const qint64 count = qMax<qint64>(highest, 1);
    qint64 step = 1;
    // Tries steps 1, 2, 5, 10, 20, 50… and keeps the first that covers the count in ten steps or
    // fewer: 130 gives step 20 and top 140.
    for (qint64 decade = 1;; decade *= 10) {
        for (const qint64 factor : {1, 2, 5}) {
            step = decade * factor;
            if ((count + step - 1) / step <= MostSteps)
                return {(count + step - 1) / step * step, step};
        }
    }
}

DbResult<QList<MonthChart::Column>> MonthChart::columns(SalesDatabase &database,
                                                        const QString &year, int month)
{
    const auto counts = database.counts().countSalesPerProduct(year, month);
    // A failed read passes its status on; otherwise the columns keep the order the counts come in.
    if (!counts)
        return DbResult<QList<Column>>::failure(counts.status);
    QList<Column> columns;
    columns.reserve(counts.value.size());
    for (const auto &[name, count] : counts.value)
        columns.append({name, count});
    return DbResult<QList<Column>>::success(std::move(columns));
}

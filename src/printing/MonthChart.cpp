#include "MonthChart.h"

#include "SalesDatabase.h"

using namespace Qt::StringLiterals;

QString MonthChart::Column::label() const
{
    return name + u"  ("_s + QString::number(count) + u')';
}

DbResult<QList<MonthChart::Column>> MonthChart::columns(SalesDatabase &database,
                                                        const QString &year, int month)
{
    const auto counts = database.countSalesPerProduct(year, month);
    if (!counts)
        return DbResult<QList<Column>>::failure(counts.status);
    QList<Column> columns;
    columns.reserve(counts.value.size());
    for (const auto &[name, count] : counts.value)
        columns.append({name, count});
    return DbResult<QList<Column>>::success(std::move(columns));
}

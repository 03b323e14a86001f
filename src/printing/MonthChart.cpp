#include "MonthChart.h"

#include "SalesDatabase.h"

QString MonthChart::Column::label() const
{
    return name + QLatin1String("  (") + QString::number(count) + QLatin1Char(')');
}

DbResult<QList<MonthChart::Column>> MonthChart::columns(SalesDatabase &database, const QString &year, int month)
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

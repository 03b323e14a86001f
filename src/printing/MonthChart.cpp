#include "MonthChart.h"

#include "SalesDatabase.h"

QString MonthChart::Column::label() const
{
    return name + QLatin1String("  (") + QString::number(count) + QLatin1Char(')');
}

DbResult<QList<MonthChart::Column>> MonthChart::columns(SalesDatabase &database, const QString &year, int month)
{
    const auto products = database.products();
    if (!products)
        return DbResult<QList<Column>>::failure(products.status);
    const auto counts = database.countSalesByProduct(year, month);
    if (!counts)
        return DbResult<QList<Column>>::failure(counts.status);
    QList<Column> columns;
    columns.reserve(products.value.size());
    // A sale names its product by number, as text.
    for (const Product &product : products.value)
        columns.append({product.name, counts.value.value(QString::number(product.number))});
    return DbResult<QList<Column>>::success(std::move(columns));
}

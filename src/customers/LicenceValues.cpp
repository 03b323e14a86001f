/*
 * Collects the nine values in the order of FieldLabels, either as a grid row shows them or from
 * the sale record. Missing type or product records leave their field as it was set at the start; a
 * database error aborts with its status.
 */
#include "LicenceValues.h"

#include "ProperCase.h"
#include "SalesDatabase.h"
#include "SalesGridView.h"

using namespace Qt::StringLiterals;

QStringList LicenceValues::fromGridRow(const SalesGridView &grid, int row)
{
    QStringList values;
    // Column 0 is skipped; columns 1 to 9 give the nine values.
    for (int column = 1; column <= 9; ++column)
        values << grid.cellText(row, column);
    return values;
}

DbResult<QStringList> LicenceValues::fromSale(SalesDatabase &database, qint64 saleNumber)
{
    // Nine empty strings, so a sale that is not found still gives nine values.
    QStringList values(9);
    const auto read = database.sales().readSale(saleNumber);
    if (!read)
        return DbResult<QStringList>::failure(read.status);
    if (!read.value)
        return DbResult<QStringList>::success(std::move(values));
    const Sale &sale = *read.value;

    values[0] = sale[Sale::ReferenceVente];
    if (!sale.isBlank(Sale::TypeProduit)) {
        const auto type = database.catalogue().type(sale[Sale::TypeProduit].trimmed().toLongLong());
        if (!type)
            return DbResult<QStringList>::failure(type.status);
        if (type.value)
            values[1] = toProperCase(type.value->name).trimmed();
    }
    const QString date = sale[Sale::DateAchat].trimmed();
    // An eight-character YYYYMMDD date becomes DD/MM/YYYY; any other length is passed on
    // unchanged.
    values[2] =
        date.size() == 8 ? date.mid(6, 2) + u'/' + date.mid(4, 2) + u'/' + date.left(4) : date;
    values[3] = sale[Sale::Nom];
    // A first name that is empty but not null still adds ", ".
    if (!sale[Sale::Prenom].isNull())
        values[3] += u", "_s + sale[Sale::Prenom];
    values[4] = sale[Sale::EmailDuClient];
    // Stays a single blank when the product is blank or not found.
    values[5] = u" "_s;
    if (!sale.isBlank(Sale::DesignationProduit)) {
        const auto product =
            database.catalogue().product(sale[Sale::DesignationProduit].trimmed().toLongLong());
        if (!product)
            return DbResult<QStringList>::failure(product.status);
        if (product.value)
            values[5] = product.value->name;
    }
    QStringList address;
    // The address columns from Adresse1 to Pays are joined with blanks.
    for (int column = Sale::Adresse1; column <= Sale::Pays; ++column)
        address << sale[column];
    values[6] = address.join(u' ');
    values[7] = sale[Sale::PrixUnitaire];
    values[8] = sale[Sale::NetARecevoir];
    return DbResult<QStringList>::success(std::move(values));
}

#pragma once

#include "DbResult.h"

#include <QStringList>

class SalesDatabase;
class SalesGridView;

// The nine values the licence generator may be given for one sale: reference, product
// type, date, customer, e-mail, product, address, gross and net amount.
namespace LicenceValues {

// The texts of columns 1 to 9 of a row of the main sales grid, as shown.
QStringList fromGridRow(const SalesGridView &grid, int row);

// The values read from the sale itself (the customers window's purchases). A sale that is
// gone gives nine empty values.
DbResult<QStringList> fromSale(SalesDatabase &database, qint64 saleNumber);

} // namespace LicenceValues

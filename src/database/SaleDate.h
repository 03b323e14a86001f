#pragma once

#include <QDate>
#include <QString>
#include <QStringView>

// The sale date's two forms: the field's day/month/year text and the stored "yyyyMMdd" that
// sorts by date. Dates go from one form to the other through QDate, never by cutting text.
namespace SaleDate {

// The field's day/month/year text ("d/M/yyyy", "dd/MM/yyyy"); an invalid date otherwise.
QDate fromFieldText(QStringView text);
// "dd/MM/yyyy", what the calendar writes into the date field.
QString toFieldText(QDate date);
// "yyyyMMdd".
QString toStored(QDate date);
// The stored form back; an invalid date when the text is not one.
QDate fromStored(QStringView text);

} // namespace SaleDate

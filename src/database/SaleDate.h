#pragma once

#include <QDate>
#include <QString>
#include <QStringView>

// The sale date's two forms: the field's day/month/year text and the stored "yyyyMMdd" that
// sorts by date. Dates go from one form to the other through QDate, never by cutting text.
namespace SaleDate {

// The years a sale may have: a date outside them is a typing slip, never stored.
inline constexpr int FirstYear = 1900;
inline constexpr int LastYear = 2100;
QDate earliest();
QDate latest();

// The field's day/month/year text: "dd/mm/yyyy" or "d/m/yyyy" with "/", "." or "-" between
// the parts, or the eight digits "ddmmyyyy"; outer blanks are ignored. An invalid date for
// anything else, and for a date outside FirstYear..LastYear.
QDate fromFieldText(QStringView text);
// "dd/MM/yyyy", what the calendar writes into the date field.
QString toFieldText(QDate date);
// "yyyyMMdd"; empty for an invalid date or one outside FirstYear..LastYear.
QString toStored(QDate date);
// The stored form back; an invalid date when the text is not one.
QDate fromStored(QStringView text);

} // namespace SaleDate

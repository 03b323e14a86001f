/*
 * Converts sale dates between the field text, QDate and the sortable stored text, and rejects
 * parsed or stored dates outside FirstYear..LastYear.
 */
#include "SaleDate.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace SaleDate {

namespace {
bool inRange(QDate date)
{
    return date.isValid() && date >= earliest() && date <= latest();
}
} // namespace

QDate earliest()
{
    return QDate(FirstYear, 1, 1);
}

QDate latest()
{
    return QDate(LastYear, 12, 31);
}

QDate fromFieldText(QStringView text)
{
    // Day and month of one or two digits and one separator used twice, or ddmmyyyy.
    static const QRegularExpression separated(u"^(\\d{1,2})([/.-])(\\d{1,2})\\2(\\d{4})$"_s);
    static const QRegularExpression digits(u"^(\\d{2})(\\d{2})(\\d{4})$"_s);
    const QString trimmed = text.trimmed().toString();
    QRegularExpressionMatch match = separated.match(trimmed);
    // Group 2 of the separated pattern is the separator, so day, month and year are groups 1, 3
    // and 4. "5-3-2024" gives 5 March 2024, while "5/3-2024" fails the backreference and then
    // fails the digits pattern too.
    int day = 1, month = 3, year = 4;
    if (!match.hasMatch()) {
        match = digits.match(trimmed);
        if (!match.hasMatch())
            return {};
        day = 1;
        month = 2;
        year = 3;
    }
    // An impossible day such as 31/02/2024 makes an invalid QDate, which inRange then rejects.
    const QDate date(match.captured(year).toInt(), match.captured(month).toInt(),
                     match.captured(day).toInt());
    return inRange(date) ? date : QDate();
}

QString toFieldText(QDate date)
{
    return date.isValid() ? date.toString(u"dd/MM/yyyy"_s) : QString();
}

QString toStored(QDate date)
{
    return inRange(date) ? date.toString(u"yyyyMMdd"_s) : QString();
}

QDate fromStored(QStringView text)
{
    if (text.size() != 8)
        return {};
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return {};
    // Unlike toStored, no year range is checked here: any valid eight-digit date passes.
    return QDate::fromString(text.toString(), u"yyyyMMdd"_s);
}

} // namespace SaleDate

#include "SaleDate.h"

using namespace Qt::StringLiterals;

namespace SaleDate {

QDate fromFieldText(QStringView text)
{
    // Day and month with or without their leading zero, a four-digit year.
    const QString trimmed = text.trimmed().toString();
    for (const char *format : {"d/M/yyyy", "dd/MM/yyyy"}) {
        const QDate date = QDate::fromString(trimmed, QLatin1String(format));
        if (date.isValid())
            return date;
    }
    return {};
}

QString toFieldText(QDate date)
{
    return date.isValid() ? date.toString(u"dd/MM/yyyy"_s) : QString();
}

QString toStored(QDate date)
{
    return date.isValid() ? date.toString(u"yyyyMMdd"_s) : QString();
}

QDate fromStored(QStringView text)
{
    if (text.size() != 8)
        return {};
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return {};
    return QDate::fromString(text.toString(), u"yyyyMMdd"_s);
}

} // namespace SaleDate

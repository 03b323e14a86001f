#include "SaleDate.h"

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
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString toStored(QDate date)
{
    return date.isValid() ? date.toString(QStringLiteral("yyyyMMdd")) : QString();
}

QDate fromStored(QStringView text)
{
    if (text.size() != 8)
        return {};
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return {};
    return QDate::fromString(text.toString(), QStringLiteral("yyyyMMdd"));
}

} // namespace SaleDate

/*
 * Builds the review's sale draft from the parsed notification's values and currency.
 */
#include "Order.h"

SaleDraft Order::draft(const QString &typeText) const
{
    SaleDraft draft;
    draft.fields = m_parsed.values;
    draft.typeText = typeText;
    draft.currencyText = currency();
    return draft;
}

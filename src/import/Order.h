#pragma once

#include "OrderMailParser.h"
#include "Sale.h"
#include "SaleDraft.h"

#include <QString>

// A shop notification's sale by the names of the stored columns: the values the notification
// gives (ReferenceVente to AutreVendeur) and the sale's currency (MonnaieVente), with the
// labels of the layout they were read with, which the review shows as its captions.
class Order
{
public:
    static constexpr Sale::Column FirstColumn = Sale::ReferenceVente;
    static constexpr Sale::Column LastColumn = Sale::MonnaieVente;

    Order() = default;
    explicit Order(const ParsedOrder &parsed) : m_parsed(parsed) {}

    // A column from FirstColumn to LastColumn; a found value keeps its trailing blank.
    const QString &value(Sale::Column column) const { return m_parsed.values[slot(column)]; }
    void setValue(Sale::Column column, const QString &text)
    {
        m_parsed.values[slot(column)] = text;
    }
    // The start label of the layout the value was read with.
    const QString &label(Sale::Column column) const { return m_parsed.labels[slot(column)]; }
    const QString &currency() const { return value(Sale::MonnaieVente); }

    // What the review's field grid shows: field i is column i + 1, the currency in every
    // currency box, the type list's text as given.
    SaleDraft draft(const QString &typeText = {}) const;
    // The captions of the field grid, in field order.
    const OrderSlots &fieldLabels() const { return m_parsed.labels; }
    // The parse the order came from: a following parse keeps its currency.
    const ParsedOrder &parsed() const { return m_parsed; }

private:
    static size_t slot(Sale::Column column) { return size_t(column - FirstColumn); }

    ParsedOrder m_parsed;
};

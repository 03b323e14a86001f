#include "OrderMailParser.h"

#include "LabelPositions.h"

using namespace Qt::StringLiterals;

namespace {

// The notifications pad with the space character only; tabs and line breaks are data.
QStringView trimBlanks(QStringView text)
{
    while (!text.isEmpty() && text.front() == u' ')
        text = text.sliced(1);
    while (!text.isEmpty() && text.back() == u' ')
        text.chop(1);
    return text;
}

} // namespace

OrderMailParser::OrderMailParser(OrderSlots &values, OrderSlots &labels)
    : m_values(values), m_labels(labels), m_layout(&OrderMailLayout::french())
{
}

std::optional<QString> OrderMailParser::cutValue(QStringView text, QStringView startLabel,
                                                 QStringView endLabel)
{
    return cutBetween(text, text.indexOf(startLabel), startLabel.size(), text.indexOf(endLabel));
}

std::optional<QString> OrderMailParser::cutBetween(QStringView text, qsizetype labelAt,
                                                   qsizetype labelLength, qsizetype endAt)
{
    if (labelAt < 0 || endAt < 0)
        return std::nullopt;
    // The character right after the label (the blank after the colon) is not data.
    const qsizetype valueStart = labelAt + labelLength + 1;
    // The end label is the first one in the whole text, not the first after the value: one
    // met before the value starts leaves nothing usable, like a missing one.
    if (endAt < valueStart)
        return std::nullopt;
    // A value written over several lines is joined with nothing between the pieces; only
    // the blanks around the whole value go, and a lone CR or LF stays.
    QString value = trimBlanks(text.sliced(valueStart, endAt - valueStart)).toString();
    value.remove(u"\r\n"_s);
    return value;
}

void OrderMailParser::ExtractOrderField(const QString &startLabel, const QString &endLabel,
                                        QStringView text, int slot)
{
    if (slot < 0 || slot >= OrderMailLayout::SlotCount)
        return;
    storeField(slot, startLabel, text, text.indexOf(startLabel), text.indexOf(endLabel));
}

void OrderMailParser::storeField(int slot, const QString &startLabel, QStringView text,
                                 qsizetype labelAt, qsizetype endAt)
{
    if (slot != OrderMailLayout::CurrencySlot) {
        // Missing labels leave the slot as it was.
        if (std::optional<QString> value = cutBetween(text, labelAt, startLabel.size(), endAt))
            m_values[slot] = *value + u' ';
    }
    // The price and the amounts are cut whether or not this text held them.
    if (slot == OrderMailLayout::ReferencePriceSlot)
        splitCurrency();
    else if (OrderMailLayout::isAmountSlot(slot))
        cutAmountCurrency(slot);
    m_labels[slot] = startLabel;
}

// '12.50 EUR ' gives the currency "EUR" and leaves '12.50 '. A price of four characters or
// fewer carries no currency, and the sale keeps the one it had.
void OrderMailParser::splitCurrency()
{
    QString &price = m_values[OrderMailLayout::ReferencePriceSlot];
    if (trimBlanks(price).size() <= 4)
        return;
    m_values[OrderMailLayout::CurrencySlot] = trimBlanks(QStringView(price).last(4)).toString();
    price.chop(4);
}

// '3.00 EUR ' becomes '3.00 ': the code and the trailing blank go.
void OrderMailParser::cutAmountCurrency(int slot)
{
    QString &amount = m_values[slot];
    if (trimBlanks(amount).size() > 4)
        amount.chop(4);
}

void OrderMailParser::ParseOrderMail(QStringView text, QStringView layoutCode)
{
    m_layout = &OrderMailLayout::forCode(layoutCode);
    for (int slot = 0; slot < OrderMailLayout::CurrencySlot; ++slot)
        m_values[slot].clear();
    // Slot by slot as ExtractOrderField does, with every label looked up in one pass.
    const LabelPositions positions(*m_layout, text);
    for (int slot = 0; slot < OrderMailLayout::SlotCount; ++slot)
        storeField(slot, m_layout->startLabel(slot), text, positions.start(slot),
                   positions.end(slot));
}

bool OrderMailParser::RecognizeOrderMail(QStringView text)
{
    const auto allFilled = [this] {
        for (const QString &value : m_values)
            if (value.isEmpty())
                return false;
        return true;
    };
    ParseOrderMail(text, u"VF");
    if (allFilled())
        return true;
    ParseOrderMail(text, u"US");
    return allFilled();
}

std::optional<ParsedOrder> OrderMailParser::recognize(QStringView text, const ParsedOrder &previous)
{
    ParsedOrder order = previous;
    if (!OrderMailParser(order).RecognizeOrderMail(text))
        return std::nullopt;
    return order;
}

bool OrderMailParser::looksLikeOrderMail(QStringView text)
{
    OrderSlots values;
    OrderSlots labels;
    values[OrderMailLayout::CurrencySlot] = u"-"_s; // any currency: only the labels count
    return OrderMailParser(values, labels).RecognizeOrderMail(text);
}

#pragma once

#include "OrderMailLayout.h"

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

// The 40 text slots of a parsed order notification (values, or the start labels found).
// Slot i (0..38) is field i of the review and sale windows and column i + 1 of Ventes;
// slot 39 of the values is the sale's currency code.
using OrderSlots = std::array<QString, 40>;

// What a parse found in a notification: the values and the start labels of
// the layout used. The review window takes it as it is.
struct ParsedOrder
{
    OrderSlots values;
    OrderSlots labels;
};

// Cuts the 39 values and the currency of a shop order notification out of its text
// (CRLF line ends) into a ParsedOrder: the values, and the start labels of the layout used.
// Slot 39 of the values, the sale's currency, survives every parse into the same order
// unless a new currency is split off the reference unit price.
//
// Each label is found at its first occurrence in the whole text, case-sensitively. A found
// value is stored with one trailing blank, so a value slot is empty only when its label
// pair was missing.
class OrderMailParser
{
public:
    // The parser writes into the given slots; they outlive it. The French layout is the
    // current one until a parse chooses another.
    OrderMailParser(OrderSlots &values, OrderSlots &labels);
    explicit OrderMailParser(ParsedOrder &order) : OrderMailParser(order.values, order.labels) {}

    // The order of a notification, or nothing when the text is none. The currency of
    // `previous` stands when the text's price names none (as in one reading of a mailbox).
    static std::optional<ParsedOrder> recognize(QStringView text, const ParsedOrder &previous = {});

    // Fills one slot (0-39) from the text between the first occurrences of its start and
    // end labels; missing labels leave it as it was. Slot 39 takes no value (the currency
    // comes off slot 6); the price and the amounts lose their code either way; the slot's
    // label becomes the start label.
    void ExtractOrderField(const QString &startLabel, const QString &endLabel, QStringView text,
                           int slot);

    // Empties value slots 0-38 and fills them and the 40 labels with the layout the code
    // selects ("VF" French, anything else English). An empty text only switches the labels.
    void ParseOrderMail(QStringView text, QStringView layoutCode);

    // True when the text is an order notification: every value slot filled and a currency
    // known, with the French layout first, else with the English one. The slots keep the
    // last layout tried.
    bool RecognizeOrderMail(QStringView text);

    // True when the text holds every label pair of one layout: it is recognised once a
    // currency is known. Touches no slot.
    static bool looksLikeOrderMail(QStringView text);

    // The layout of the last parse.
    const OrderMailLayout &currentLayout() const { return *m_layout; }

    // The text between the first start label and the first end label, cut as a slot value
    // (the character after the label skipped, outer blanks trimmed, CRLF pairs deleted) but
    // without the trailing blank; nothing when either label is missing or the end label
    // comes before the value's start.
    static std::optional<QString> cutValue(QStringView text, QStringView startLabel,
                                           QStringView endLabel);

private:
    static std::optional<QString> cutBetween(QStringView text, qsizetype labelAt,
                                             qsizetype labelLength, qsizetype endAt);
    void storeField(int slot, const QString &startLabel, QStringView text, qsizetype labelAt,
                    qsizetype endAt);
    void splitCurrency();
    void cutAmountCurrency(int slot);

    OrderSlots &m_values;
    OrderSlots &m_labels;
    const OrderMailLayout *m_layout;
};

#pragma once

#include <QString>
#include <QStringView>

#include <array>

// One label table of the shop's order notifications. Each of the 40 slots has a start
// label, which the value follows, and an end label, where the value stops (usually the
// next slot's start label). Labels are matched character for character, blanks included:
// the French ones are 21 characters with the colon last, the English ones 19, except the
// English end label of the product name, which keeps a blank after its colon.
class OrderMailLayout
{
public:
    static constexpr int SlotCount = 40;
    // Slot 6, the reference unit price, carries the sale's currency, which goes to slot 39.
    static constexpr int ReferencePriceSlot = 6;
    static constexpr int CurrencySlot = 39;

    struct LabelPair
    {
        QString start;
        QString end;
    };

    static const OrderMailLayout &french();
    static const OrderMailLayout &english();
    // "VF" selects the French table; any other code the English one.
    static const OrderMailLayout &forCode(QStringView code);

    // "VF" or "US".
    const QString &code() const { return m_code; }
    const QString &startLabel(int slot) const { return m_labels[slot].start; }
    const QString &endLabel(int slot) const { return m_labels[slot].end; }

    // Amounts whose text ends in a currency code that is cut off (the reference unit price
    // is not one of them: its code becomes the sale's currency).
    static bool isAmountSlot(int slot);

private:
    OrderMailLayout(QString code, std::array<LabelPair, SlotCount> labels);

    QString m_code;
    std::array<LabelPair, SlotCount> m_labels;
};

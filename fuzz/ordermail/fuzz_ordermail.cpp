// Any bytes given to the order notification recogniser: no crash, no hang, no bad read, and
// the one-pass label lookup of a whole parse gives exactly what the slot-by-slot searches
// give. Built with libFuzzer it is a fuzz target; built with KADRUN_FUZZ_REPLAY it replays
// the files and folders named on its command line (the seed corpus) without clang.
#include "OrderMailParser.h"

#include <QByteArray>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void require(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "order mail fuzz: %s\n", what);
        std::abort();
    }
}

void checkText(const QString &text)
{
    OrderSlots values;
    OrderSlots labels;
    OrderMailParser parser(values, labels);
    const bool recognised = parser.RecognizeOrderMail(text);
    bool allFilled = true;
    for (const QString &value : values)
        allFilled = allFilled && !value.isEmpty();
    require(recognised == allFilled, "recognition disagrees with the slots");
    for (int slot = 0; slot < OrderMailLayout::SlotCount; ++slot)
        require(labels[slot] == parser.currentLayout().startLabel(slot),
                "labels are not those of the layout used");

    // A parse equals emptying slots 0-38 and extracting every slot with its own searches.
    for (const OrderMailLayout *layout :
         {&OrderMailLayout::french(), &OrderMailLayout::english()}) {
        OrderSlots parsed = values;
        OrderSlots parsedLabels;
        OrderMailParser(parsed, parsedLabels).ParseOrderMail(text, layout->code());

        OrderSlots extracted = values;
        OrderSlots extractedLabels;
        OrderMailParser slotBySlot(extracted, extractedLabels);
        for (int slot = 0; slot < OrderMailLayout::CurrencySlot; ++slot)
            extracted[slot].clear();
        for (int slot = 0; slot < OrderMailLayout::SlotCount; ++slot)
            slotBySlot.ExtractOrderField(layout->startLabel(slot), layout->endLabel(slot), text,
                                         slot);
        require(parsed == extracted, "a parse differs from its slot-by-slot extraction");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    checkText(QString::fromUtf8(bytes));
    // As single bytes too, so that a lone CR, LF or colon lands exactly where it was put.
    checkText(QString::fromLatin1(bytes));
    return 0;
}

#ifdef KADRUN_FUZZ_REPLAY
#include "../FuzzReplay.h"
#endif

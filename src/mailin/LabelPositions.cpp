/*
 * Finds, for each slot of an order mail layout, where the slot's start and end labels first occur
 * in a text. A LabelTable built once per layout holds the distinct labels, their shapes and their
 * ids by first letter. The scan visits each colon of the text and, for every shape, lines that
 * shape's colon up with it and compares the slice with the labels sharing its first letter. A
 * label never found gives -1.
 */
#include "LabelPositions.h"

#include <QList>

namespace {

// The distinct labels of one layout, grouped for the scan. Built once per layout.
struct LabelTable
{
    // Labels of one shape: same length, colon at the same place.
    struct Shape
    {
        qsizetype length;
        qsizetype colonAt;
        bool operator==(const Shape &) const = default;
    };

    QList<QString> labels;
    QList<Shape> shapes;
    // Every label starts with an upper-case letter: ids of the labels by that letter.
    std::array<QList<int>, 26> byFirstLetter;
    std::array<int, OrderMailLayout::SlotCount> startId;
    std::array<int, OrderMailLayout::SlotCount> endId;

    explicit LabelTable(const OrderMailLayout &layout)
    {
        const auto idOf = [this](const QString &label) {
            qsizetype id = labels.indexOf(label);
            if (id < 0) {
                id = labels.size();
                labels.append(label);
                // The colon is taken at its last place in the label, so that each colon of the
                // text is tried once per shape rather than once per label.
                const Shape shape{label.size(), label.lastIndexOf(u':')};
                if (!shapes.contains(shape))
                    shapes.append(shape);
                Q_ASSERT(label.front() >= u'A' && label.front() <= u'Z');
                byFirstLetter[label.front().unicode() - u'A'].append(int(id));
            }
            return int(id);
        };
        for (int slot = 0; slot < OrderMailLayout::SlotCount; ++slot) {
            startId[slot] = idOf(layout.startLabel(slot));
            endId[slot] = idOf(layout.endLabel(slot));
        }
    }

    static const LabelTable &of(const OrderMailLayout &layout)
    {
        static const LabelTable french(OrderMailLayout::french());
        static const LabelTable english(OrderMailLayout::english());
        // Matched by address: any layout object other than french() gets the English table.
        return &layout == &OrderMailLayout::french() ? french : english;
    }
};

} // namespace

LabelPositions::LabelPositions(const OrderMailLayout &layout, QStringView text)
{
    const LabelTable &table = LabelTable::of(layout);
    // -1 marks a label not yet seen; missing counts them, so the scan ends as soon as every label
    // has been found.
    QList<qsizetype> firstAt(table.labels.size(), -1);
    qsizetype missing = table.labels.size();

    for (qsizetype colon = text.indexOf(u':'); colon >= 0 && missing > 0;
         colon = text.indexOf(u':', colon + 1)) {
        for (const LabelTable::Shape &shape : table.shapes) {
            // With a shape of length 6 and colon at 5, a colon at 12 gives begin 7 and the slice 7
            // to 12.
            const qsizetype begin = colon - shape.colonAt;
            if (begin < 0 || begin + shape.length > text.size())
                continue;
            const char16_t first = text[begin].unicode();
            if (first < u'A' || first > u'Z')
                continue;
            const QStringView candidate = text.sliced(begin, shape.length);
            for (int id : table.byFirstLetter[first - u'A']) {
                // Colons come left to right and a label's colon sits at a fixed offset within it,
                // so the first match is the label's earliest place.
                if (firstAt[id] < 0 && candidate == table.labels[id]) {
                    firstAt[id] = begin;
                    --missing;
                }
            }
        }
    }

    for (int slot = 0; slot < OrderMailLayout::SlotCount; ++slot) {
        // A start or end label absent from the text leaves -1 here.
        m_start[slot] = firstAt[table.startId[slot]];
        m_end[slot] = firstAt[table.endId[slot]];
    }
}

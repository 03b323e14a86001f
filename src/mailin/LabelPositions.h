#pragma once

#include "OrderMailLayout.h"

#include <QStringView>

#include <array>

// Where each label of a layout first occurs in a text (exact, case-sensitive), found in one
// pass rather than one search per label: every label ends in a colon (one of them in a
// colon and a blank), so only the colons of the text can end one. Keeps big texts cheap.
class LabelPositions
{
public:
    LabelPositions(const OrderMailLayout &layout, QStringView text);

    // Positions counted from 0; -1 when the label does not occur.
    qsizetype start(int slot) const { return m_start[slot]; }
    qsizetype end(int slot) const { return m_end[slot]; }

private:
    std::array<qsizetype, OrderMailLayout::SlotCount> m_start;
    std::array<qsizetype, OrderMailLayout::SlotCount> m_end;
};

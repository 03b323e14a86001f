#pragma once

// A candidate of the import as the reading makes it, for tests that open the review window
// directly.

#include "NotificationReading.h"

#include <optional>

inline OrderCandidate reviewCandidate(const std::optional<ParsedOrder> &order = ParsedOrder{},
                                      const NotificationSender &sender = {})
{
    OrderCandidate candidate;
    candidate.order = Order(order.value_or(ParsedOrder{}));
    candidate.sender = sender;
    return candidate;
}

#pragma once

#include <QtGlobal>

// A message bigger than this is passed over with a message instead of being read: no order
// notification comes near it, and a mailbox's huge attachments must not fill the memory.
constexpr qint64 MaxMessageBytes = 16 * 1024 * 1024;

#pragma once

#include "PagePrinter.h"

struct PhraseTable;
class Progress;

// A drawing's step that moves the progress window's bar and writes its sentence at each
// page: message `sentence` with the page ("%1") and the pages ("%2"). With `stopped`, a
// cancel in the window stops the drawing and sets it; without, the drawing goes on.
PagePrinter::PageStep pageProgress(const PhraseTable &phrases, int sentence, Progress &progress,
                                   bool *stopped = nullptr);

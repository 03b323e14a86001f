/*
 * Builds a page step that moves the progress window and, when given a flag, lets its cancel stop
 * the drawing.
 */
#include "PrintProgress.h"

#include "PhraseTable.h"
#include "Progress.h"

PagePrinter::PageStep pageProgress(const PhraseTable &phrases, int sentence, Progress &progress,
                                   bool *stopped)
{
    progress.setCancellable(stopped != nullptr);
    return [&phrases, sentence, &progress, stopped](int page, int pageCount) {
        // Page index 3 of 4 sets the bar to 0.75 and writes 4 and 4 into the sentence.
        progress.setFraction(double(page) / qMax(1, pageCount));
        progress.setSentence(phrases.MessagePhrases[size_t(sentence)].arg(page + 1).arg(pageCount));
        if (stopped)
            *stopped = progress.cancelled();
        return !stopped || !*stopped;
    };
}

/*
 * Tallies each message read and each review into counters, then turns them into the end-of-reading
 * text. A notification is counted once by read and again by reviewed or passedAsStored.
 */
#include "InboxSummary.h"

#include "PhraseTable.h"

using namespace Qt::StringLiterals;

void InboxSummary::read(const OrderCandidate &candidate, bool readable)
{
    // An unreadable message is counted once and never tested as an order.
    if (!readable) {
        ++unreadable;
        return;
    }
    if (!candidate.isOrder()) {
        ++otherMail;
        return;
    }
    // Verified and unknown senders add nothing here; the review counts them later.
    if (candidate.sender.verdict == SenderVerdict::Unverified)
        ++notVerified[candidate.sender.reason];
}

void InboxSummary::reviewed(const SaveResult &lastSave, bool saved)
{
    // For example, a Created save that was accepted raises created, and a Skipped outcome raises
    // stored. Anything else, such as Passer before any save, raises skipped.
    if (saved && lastSave.outcome == SaveResult::Outcome::Created)
        ++created;
    else if (saved && lastSave.outcome == SaveResult::Outcome::Updated)
        ++updated;
    else if (lastSave.outcome == SaveResult::Outcome::Skipped)
        ++stored;
    else
        ++skipped;
}

QString InboxSummary::text(const PhraseTable &phrases) const
{
    QStringList lines{phrases.newLabel(Labels::InboxSummaryTitle)};
    const auto line = [&](int count, int label) {
        if (count > 0)
            lines << phrases.newLabel(label).arg(count);
    };
    line(created, Labels::InboxSummaryCreated);
    line(updated, Labels::InboxSummaryUpdated);
    line(stored, Labels::InboxSummaryStored);
    line(skipped, Labels::InboxSummarySkipped);
    line(otherMail, Labels::InboxSummaryOtherMail);
    line(unreadable, Labels::InboxSummaryUnreadable);
    // Every reason adds to this total, even one without a phrase, which gets no line of its own.
    int unsigned_ = 0;
    for (const auto &[reason, count] : notVerified)
        unsigned_ += count;
    line(unsigned_, Labels::InboxSummaryNotVerified);
    for (const auto &[reason, count] : notVerified) {
        if (const int phrase = reasonMessage(reason); phrase >= 0)
            lines << u"  \u2013 "_s + phrases.MessagePhrases[phrase] + u" (%1)"_s.arg(count);
    }
    // Only the title means no count was above zero.
    if (lines.size() == 1)
        lines << phrases.newLabel(Labels::InboxSummaryNothing);
    return lines.join(u'\n');
}

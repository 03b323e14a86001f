#pragma once

#include "NotificationReading.h"
#include "SaleDraft.h"

#include <QString>

#include <map>

struct PhraseTable;

// What one inbox reading did, told to the seller at its end: how many sales were saved,
// updated or found stored already, how many notifications were passed over, how many
// messages were no notification or could not be read, and the notifications that did not
// carry the shop's verified signature, by reason.
struct InboxSummary
{
    int created = 0;
    int updated = 0;
    int stored = 0;  // stored already: left as they were
    int skipped = 0; // "Passer", "Sortir" or the close box
    int otherMail = 0;
    int unreadable = 0;
    std::map<VerdictReason, int> notVerified;

    // A message read: what the reading made of it. A notification is counted again by its
    // review (reviewed) or as stored already (passed over without one).
    void read(const OrderCandidate &candidate, bool readable);
    void passedAsStored() { ++stored; }
    // How a review ended: its last save, or nothing saved.
    void reviewed(const SaveResult &lastSave, bool saved);

    // A title, then one line per count that is not zero; the reasons under their line.
    QString text(const PhraseTable &phrases) const;
};

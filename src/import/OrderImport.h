#pragma once

#include "ImportedSaleSave.h"
#include "NotificationReading.h"

#include <functional>
#include <memory>

class SalesDatabase;
struct PhraseTable;

// What the caller of the import answers for a candidate.
enum class ImportDecision
{
    SaveAsNew,    // save the sale; a stored one is asked about (UpdateStored or Skip)
    UpdateStored, // rewrite the stored sale with the notification's values
    Skip,         // leave it: nothing written
    Refuse,       // the caller's policy refuses it (the tool: not signed by the shop)
    Stop,         // end the reading
};

// The one way a notification becomes a sale, whatever its source: each message is read into
// a candidate (the order, the sender and the verdict, the stored sale it duplicates) that the
// caller decides on; save() applies the decision. The review window and the tool's options
// are two such callers.
class OrderImport
{
public:
    OrderImport(SalesDatabase &database, const PhraseTable &phrases,
                std::shared_ptr<const DkimVerifier> verifier);

    // Reads one message and looks for its stored sale.
    OrderCandidate read(const IncomingMail &mail) { return findStored(examine(mail)); }
    // The reading without the base, which may run on another thread meanwhile (a key may
    // come from a slow DNS server); findStored() completes it where the base is used.
    OrderCandidate examine(const IncomingMail &mail) { return m_reading.read(mail); }
    OrderCandidate findStored(OrderCandidate candidate);
    // The check of the shop's signature for the next messages (the mail settings changed).
    void setVerifier(std::shared_ptr<const DkimVerifier> verifier)
    {
        m_reading.setVerifier(std::move(verifier));
    }

    // Saves the draft made of a candidate (the review's fields as corrected, or the order as
    // it came). When the sale is stored already, onStored decides: UpdateStored rewrites it,
    // anything else leaves it. A notification the shop did not sign never rewrites a stored
    // sale: it is skipped with a message and onStored is not asked. quiet: a new sale
    // brings no message (a mailbox reading).
    SaveResult save(const OrderCandidate &candidate, const SaleDraft &draft, bool quiet,
                    const std::function<ImportDecision(const QString &question)> &onStored);

private:
    SalesDatabase &m_database;
    const PhraseTable &m_phrases;
    NotificationReading m_reading;
};

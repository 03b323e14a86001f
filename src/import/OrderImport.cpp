/*
 * Joins the database-free reading of a notification with the saving of a sale. findStored looks up
 * the stored sale a candidate's draft duplicates, and save passes the caller's decision on to the
 * saver, except that a sender whose verdict is Unverified never gets to update a stored sale.
 */
#include "OrderImport.h"

#include "PhraseTable.h"
#include "SalesDatabase.h"

OrderImport::OrderImport(SalesDatabase &database, const PhraseTable &phrases,
                         std::shared_ptr<const DkimVerifier> verifier)
    : m_database(database), m_phrases(phrases), m_reading(std::move(verifier))
{
}

OrderCandidate OrderImport::findStored(OrderCandidate candidate)
{
    // Cleared first, so a candidate passed in again never keeps a sale found earlier, and a
    // candidate without an order stays without one.
    candidate.stored.reset();
    if (!candidate.order)
        return candidate;
    // A base that cannot answer leaves the decision to the save, which reports it.
    const DbResult<std::optional<Sale>> stored =
        ImportedSaleSave(m_database, m_phrases).storedSale(candidate.order->draft());
    if (stored)
        candidate.stored = stored.value;
    return candidate;
}

SaveResult OrderImport::save(const OrderCandidate &candidate, const SaleDraft &draft, bool quiet,
                             const std::function<ImportDecision(const QString &)> &onStored)
{
    // Any verdict but Unverified counts as signed here, Unknown included.
    const bool signedByShop = candidate.sender.verdict != SenderVerdict::Unverified;
    bool refusedUpdate = false;
    SaveResult result =
        ImportedSaleSave(m_database, m_phrases).save(draft, quiet, [&](const QString &question) {
            if (!signedByShop) {
                refusedUpdate = true;
                return false;
            }
            return onStored(question) == ImportDecision::UpdateStored;
        });
    // The unsigned message replaces the skip's message only when the saver asked its question and
    // this code refused it.
    if (result.outcome == SaveResult::Outcome::Skipped && refusedUpdate)
        result.message = m_phrases.MessagePhrases[Messages::UnsignedNotUpdated];
    return result;
}

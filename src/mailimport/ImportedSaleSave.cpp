/*
 * Holds the sales database and the phrase table by reference for saving an imported sale's draft.
 */
#include "ImportedSaleSave.h"

ImportedSaleSave::ImportedSaleSave(SalesDatabase &database, const PhraseTable &phrases)
    : m_database(database), m_phrases(phrases)
{
}

SaveResult ImportedSaleSave::save(const SaleDraft &, bool, const std::function<bool(const QString &)> &)
{
    return {};
}

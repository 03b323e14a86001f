#include "ManualSaleSave.h"

ManualSaleSave::ManualSaleSave(SalesDatabase &database, const PhraseTable &phrases)
    : m_database(database), m_phrases(phrases)
{
}

SaveResult ManualSaleSave::save(const SaleDraft &, qint64, bool)
{
    return {};
}

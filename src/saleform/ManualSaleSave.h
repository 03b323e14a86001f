#pragma once

#include "SaleDraft.h"

class SalesDatabase;
struct PhraseTable;

// The sale form's "Valider": checks the required values, finds or creates the type and the
// product, then rewrites the sale the form was loaded from or adds a new one. Type, product
// and sale are written in one transaction.
class ManualSaleSave
{
public:
    ManualSaleSave(SalesDatabase &database, const PhraseTable &phrases);

    // loadedSale: the number of the sale the form was loaded from; 0 for a new sale.
    SaveResult save(const SaleDraft &draft, qint64 loadedSale, bool mailReadInProgress);

private:
    SalesDatabase &m_database;
    const PhraseTable &m_phrases;
};

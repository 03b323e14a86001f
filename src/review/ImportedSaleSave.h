#pragma once

#include "DbResult.h"
#include "Sale.h"
#include "SaleDraft.h"

#include <QString>

#include <functional>
#include <optional>

class SalesDatabase;
struct PhraseTable;

// The review window's "Valider": checks the required values, finds or creates the type and
// the product, then adds the imported sale or, when it was imported before and the user
// agrees, rewrites it. Type, product and sale are written in one transaction.
class ImportedSaleSave
{
public:
    ImportedSaleSave(SalesDatabase &database, const PhraseTable &phrases);

    // askUpdate shows question 3 (the given text) and gives true for "O".
    SaveResult save(const SaleDraft &draft, bool mailReadInProgress,
                    const std::function<bool(const QString &question)> &askUpdate);

    // Whether the notification's sale is stored already, by the key of the save's duplicate
    // test (customer's e-mail, date, time and product). Nothing is written.
    DbResult<bool> isStored(const SaleDraft &draft);

private:
    DbResult<std::optional<Sale>> findStored(const SaleDraft &draft, qint64 product,
                                             const QString &date);

    SalesDatabase &m_database;
    const PhraseTable &m_phrases;
};

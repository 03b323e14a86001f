#pragma once

#include "DbResult.h"
#include "Sale.h"
#include "SaleDraft.h"

#include <QString>

#include <functional>
#include <optional>

class SalesDatabase;
struct PhraseTable;

// The save of an imported sale, as the review window's "Valider" asks it: checks the required
// values, finds or creates the type and the product, then adds the sale or, when it was
// imported before and the caller agrees, rewrites it. The look for the stored sale, the
// type, the product and the sale are written in one transaction, so that two programs
// importing the same notification at once store it once.
class ImportedSaleSave
{
public:
    ImportedSaleSave(SalesDatabase &database, const PhraseTable &phrases);

    // askUpdate shows question 3 (the given text) and gives true for "O"; it is asked
    // before the write lock is taken (again if the base changed meanwhile).
    SaveResult save(const SaleDraft &draft, bool mailReadInProgress,
                    const std::function<bool(const QString &question)> &askUpdate);

    // The notification's sale as stored already, by the key of the save's duplicate test
    // (customer's e-mail, date, time and product); nothing when there is none. Nothing is
    // written.
    DbResult<std::optional<Sale>> storedSale(const SaleDraft &draft);

private:
    // Saves that found the base changed between the look and the write, before giving up.
    static constexpr int MaxAttempts = 5;

    DbResult<std::optional<Sale>> findStored(const SaleDraft &draft, qint64 product,
                                             const QString &date);

    SalesDatabase &m_database;
    const PhraseTable &m_phrases;
};

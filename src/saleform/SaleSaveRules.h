#pragma once

#include "DbResult.h"
#include "SaleDraft.h"

#include <QString>

#include <array>
#include <optional>

class SalesDatabase;
struct PhraseTable;

// What the review window's save and the sale form's save have in common: the required
// values and their messages, and the product type and product a sale refers to, added on
// the fly when they are new.
class SaleSaveRules
{
public:
    // One required value: a field index (or SaveResult::TypeList) and the message shown
    // when it is empty.
    struct RequiredValue
    {
        int field;
        int message;
    };
    static constexpr int DateField = 20;
    // In the order they are tested.
    static const std::array<RequiredValue, 12> &requiredValues();

    // The first required value that is empty (trimmed), or a date that is not a valid
    // day/month/year date: the result that keeps the window open with its message and
    // focus. Nothing when the draft may be saved.
    static std::optional<SaveResult> missingValue(const SaleDraft &draft,
                                                  const PhraseTable &phrases);

    // The type and product of a sale. A number of 0 means "to be added" under the name.
    struct TypeAndProduct
    {
        qint64 type = 0;
        QString typeName; // trimmed, in proper case
        qint64 product = 0;
        QString productName; // trimmed, in proper case
    };
    // Looks both up, before anything is written: the type by its name without regard to
    // case or outer blanks, the product by its name in proper case.
    static DbResult<TypeAndProduct> find(SalesDatabase &database, const SaleDraft &draft);
    // Inside the save's transaction: adds the type and the product still missing (next
    // number; a new product gets the default row colour) and fills in their numbers.
    static DbStatus addMissing(SalesDatabase &database, TypeAndProduct &found);

    // The stored "yyyyMMdd" form of the date field (valid once missingValue() let it pass).
    static QString storedDate(const SaleDraft &draft);

    // A database failure: the window stays, showing the database's message in the phrases'
    // language.
    static SaveResult failure(const DbStatus &status, const PhraseTable &phrases);
};

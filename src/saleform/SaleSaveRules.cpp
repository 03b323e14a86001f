/*
 * Checks a sale draft before a save and resolves the product type and product it names.
 * missingValue() walks the required values in their fixed order and stops at the first empty one,
 * or at a date that does not parse, returning a result that keeps the window open and sends the
 * focus there. find() looks up both numbers before anything is written and leaves 0 for a name the
 * catalogue lacks. addMissing() runs later, inside the save's transaction, and fills those zeros.
 * storedDate() and failure() turn the checked date and a database status into what the save writes
 * or shows.
 */
#include "SaleSaveRules.h"

#include "PhraseTable.h"
#include "ProperCase.h"
#include "SaleDate.h"
#include "SalesDatabase.h"

// The array order is the order of the checks. With both the type and the reference empty, for
// example, the type's message is the one shown.
const std::array<SaleSaveRules::RequiredValue, 12> &SaleSaveRules::requiredValues()
{
    static const std::array<RequiredValue, 12> values = {{
        {SaveResult::TypeList, Messages::ProductTypeRequired},
        {5, Messages::ProductNameRequired},
        {0, Messages::ReferenceRequired},
        {DateField, Messages::SaleDateRequired},
        {10, Messages::LastNameRequired},
        {11, Messages::FirstNameRequired},
        {2, Messages::EmailRequired},
        {36, Messages::AmountRequired}, // net to receive
        {12, Messages::AddressRequired},
        {14, Messages::PostalCodeRequired},
        {15, Messages::CityRequired},
        {17, Messages::CountryRequired},
    }};
    return values;
}

std::optional<SaveResult> SaleSaveRules::missingValue(const SaleDraft &draft,
                                                      const PhraseTable &phrases)
{
    for (const RequiredValue &required : requiredValues()) {
        // SaveResult::TypeList is not a field index, so that entry reads typeText. Every other
        // entry indexes draft.fields directly.
        const QString &text =
            required.field == SaveResult::TypeList ? draft.typeText : draft.fields[required.field];
        // A field holding only blanks counts as empty: "   " trims to "".
        bool missing = text.trimmed().isEmpty();
        // A date that is not one would be stored as a text that sorts nowhere.
        if (required.field == DateField && !missing)
            missing = !SaleDate::fromFieldText(text).isValid();
        if (missing) {
            SaveResult stay;
            stay.outcome = SaveResult::Outcome::Stay;
            stay.focus = required.field;
            // The entry's message is an index into the phrase table's message list. The focus is
            // the same value as field, so TypeList sends the focus to the type list.
            stay.message = phrases.MessagePhrases[required.message];
            return stay;
        }
    }
    return std::nullopt;
}

namespace {

// The number of the first type (in name order) whose name matches without regard to case
// or outer blanks; 0 when none does.
DbResult<qint64> typeNamed(SalesDatabase &database, const QString &name)
{
    // The whole type list is read on each call and compared in memory, so the first type in name
    // order that matches wins.
    const DbResult<QList<ProductType>> types = database.catalogue().types();
    if (!types)
        return DbResult<qint64>::failure(types.status);
    for (const ProductType &type : types.value) {
        if (type.name.trimmed().compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return DbResult<qint64>::success(type.number);
    }
    // Success with 0 means "not found", which is kept apart from a failed read.
    return DbResult<qint64>::success(0);
}

DbResult<qint64> productNamed(SalesDatabase &database, const QString &name)
{
    const DbResult<std::optional<Product>> product = database.catalogue().productByName(name);
    if (!product)
        return DbResult<qint64>::failure(product.status);
    // An absent product is a success with number 0, not a failure.
    return DbResult<qint64>::success(product.value ? product.value->number : 0);
}

} // namespace

DbResult<SaleSaveRules::TypeAndProduct> SaleSaveRules::find(SalesDatabase &database,
                                                            const SaleDraft &draft)
{
    TypeAndProduct found;
    // The names are kept trimmed and in proper case, so addMissing() adds them in that form.
    found.typeName = toProperCase(draft.typeText.trimmed());
    found.productName = toProperCase(draft.fields[5].trimmed());
    // The type is looked up with the raw text, which typeNamed() trims and compares without regard
    // to case. The product is looked up under its proper-case name.
    const DbResult<qint64> type = typeNamed(database, draft.typeText);
    if (!type)
        return DbResult<TypeAndProduct>::failure(type.status);
    const DbResult<qint64> product = productNamed(database, found.productName);
    if (!product)
        return DbResult<TypeAndProduct>::failure(product.status);
    // The numbers are filled in only after both look-ups succeed. Either failure returns first.
    found.type = type.value;
    found.product = product.value;
    return DbResult<TypeAndProduct>::success(found);
}

DbStatus SaleSaveRules::addMissing(SalesDatabase &database, TypeAndProduct &found)
{
    // Looked up again first: another program may have added it since the look-up.
    if (found.type == 0) {
        DbResult<qint64> type = typeNamed(database, found.typeName);
        // Only a look-up that succeeds and still finds nothing adds the type. A failed look-up
        // goes straight to the status check below, and the type's number stays 0.
        if (type && type.value == 0)
            type = database.catalogue().addType(found.typeName);
        if (!type)
            return type.status;
        found.type = type.value;
    }
    if (found.product == 0) {
        DbResult<qint64> product = productNamed(database, found.productName);
        // As with the type: a new product such as "Bague" is added with the default colour only
        // when the second look-up still gives 0.
        if (product && product.value == 0)
            product = database.catalogue().addProduct(found.productName, Product::DefaultColour);
        if (!product)
            return product.status;
        found.product = product.value;
    }
    return DbStatus::success();
}

QString SaleSaveRules::storedDate(const SaleDraft &draft)
{
    // This relies on missingValue() having passed, so fromFieldText() gives a valid date here.
    return SaleDate::toStored(SaleDate::fromFieldText(draft.fields[DateField]));
}

SaveResult SaleSaveRules::failure(const DbStatus &status, const PhraseTable &phrases)
{
    SaveResult stay;
    stay.outcome = SaveResult::Outcome::Stay;
    stay.focus = SaveResult::NoFocus;
    // The database's message is rendered in the phrase table's language.
    stay.message = status.message.text(phrases);
    return stay;
}

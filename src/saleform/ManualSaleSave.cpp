/*
 * Turns a SaleDraft from the sale form into a stored sale. missingValue can stop the save before
 * anything is read. A loaded sale is read back first, so columns the form does not write keep
 * their stored values. SaleSaveRules::find resolves the type and the product, the field texts are
 * copied into the sale, and one transaction adds any missing type or product and then rewrites or
 * adds the sale. Every failure goes through SaleSaveRules::failure.
 */
#include "ManualSaleSave.h"

#include "PhraseTable.h"
#include "SaleSaveRules.h"
#include "SalesDatabase.h"

using namespace Qt::StringLiterals;

ManualSaleSave::ManualSaleSave(SalesDatabase &database, const PhraseTable &phrases)
    : m_database(database), m_phrases(phrases)
{
}

SaveResult ManualSaleSave::save(const SaleDraft &draft, qint64 loadedSale, bool mailReadInProgress)
{
    if (std::optional<SaveResult> missing = SaleSaveRules::missingValue(draft, m_phrases))
        return *missing;

    // A modification rewrites the very sale the form was loaded from, whatever was changed.
    Sale sale;
    if (loadedSale > 0) {
        const DbResult<std::optional<Sale>> loaded = m_database.sales().readSale(loadedSale);
        if (!loaded)
            return SaleSaveRules::failure(loaded.status, m_phrases);
        if (!loaded.value)
            return SaleSaveRules::failure(
                DbStatus::failure(m_phrases.MessagePhrases[Messages::SaleGone].arg(loadedSale)),
                m_phrases);
        sale = *loaded.value;
    }

    DbResult<SaleSaveRules::TypeAndProduct> found = SaleSaveRules::find(m_database, draft);
    if (!found)
        return SaleSaveRules::failure(found.status, m_phrases);
    SaleSaveRules::TypeAndProduct refs = found.value;

    // Trimmed, case as typed; an emptied field is stored as a single blank.
    const QString date = SaleSaveRules::storedDate(draft);
    // Sale columns count from 1 and draft slots from 0, so column k takes slot k-1. Slot 39, the
    // e-mail's currency, is not copied here.
    for (int k = 1; k <= 39; ++k) {
        const QString text = draft.fields[k - 1].trimmed();
        if (text.isEmpty())
            sale[k] = u" "_s;
        else
            sale[k] = k - 1 == SaleSaveRules::DateField ? date : text;
    }
    sale[Sale::MonnaieVente] = draft.currencyText.trimmed().toUpper();
    // "1" when the Ruroded! box is checked, "0" otherwise; a draft from a window without the box
    // carries shopSale true.
    sale[Sale::Partenaire] = draft.shopSale ? u"1"_s : u"0"_s;

    SaveResult result;
    // refs.product and refs.type are read only after addMissing, which may add them. The first
    // failing status ends the lambda and becomes written.
    const DbStatus written = m_database.inTransaction([&]() -> DbStatus {
        if (DbStatus added = SaleSaveRules::addMissing(m_database, refs); !added)
            return added;
        sale[Sale::DesignationProduit] = QString::number(refs.product);
        sale[Sale::TypeProduit] = QString::number(refs.type);
        if (loadedSale > 0) {
            result.saleNumber = loadedSale;
            return m_database.sales().updateSale(sale);
        }
        const DbResult<qint64> added = m_database.sales().addSale(sale);
        // The number is taken even when addSale failed; it is then dropped, since written is
        // checked before result is returned.
        result.saleNumber = added.value;
        return added.status;
    });
    if (!written)
        return SaleSaveRules::failure(written, m_phrases);

    if (loadedSale > 0) {
        result.outcome = SaveResult::Outcome::Updated;
        result.message = m_phrases.MessagePhrases[Messages::Updated];
    } else {
        result.outcome = SaveResult::Outcome::Created;
        // While an e-mail is being read, a new sale gets no Created message; the empty message
        // makes reportSave show nothing.
        if (!mailReadInProgress)
            result.message = m_phrases.MessagePhrases[Messages::Created];
    }
    return result;
}

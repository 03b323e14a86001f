#include "ImportedSaleSave.h"

#include "PhraseTable.h"
#include "ProperCase.h"
#include "SaleSaveRules.h"
#include "SalesDatabase.h"

using namespace Qt::StringLiterals;

namespace {

// A field as the review stores it: trimmed and in proper case, the date in its stored form.
QString storedValue(int field, const QString &text, const QString &date)
{
    return field == SaleSaveRules::DateField ? date : toProperCase(text.trimmed());
}

} // namespace

ImportedSaleSave::ImportedSaleSave(SalesDatabase &database, const PhraseTable &phrases)
    : m_database(database), m_phrases(phrases)
{
}

DbResult<std::optional<Sale>> ImportedSaleSave::findStored(const SaleDraft &draft, qint64 product,
                                                           const QString &date)
{
    // The same customer, date, time and product stored already? Compared with the values
    // as the save stores them (the e-mail without regard to case), so that a notification
    // read again finds its sale. A product not yet in the catalogue has no sale.
    if (product == 0)
        return DbResult<std::optional<Sale>>::success(std::nullopt);
    return m_database.sales().findImportedSale(
        storedValue(Sale::EmailDuClient - 1, draft.fields[Sale::EmailDuClient - 1], date), date,
        storedValue(Sale::Heure - 1, draft.fields[Sale::Heure - 1], date),
        QString::number(product));
}

DbResult<std::optional<Sale>> ImportedSaleSave::storedSale(const SaleDraft &draft)
{
    const DbResult<SaleSaveRules::TypeAndProduct> found = SaleSaveRules::find(m_database, draft);
    if (!found)
        return DbResult<std::optional<Sale>>::failure(found.status);
    return findStored(draft, found.value.product, SaleSaveRules::storedDate(draft));
}

SaveResult ImportedSaleSave::save(const SaleDraft &draft, bool mailReadInProgress,
                                  const std::function<bool(const QString &question)> &askUpdate)
{
    if (std::optional<SaveResult> missing = SaleSaveRules::missingValue(draft, m_phrases))
        return *missing;
    const QString date = SaleSaveRules::storedDate(draft);

    // The look for the stored sale and the write share one write transaction, so that
    // another program (a scheduled import, a second window) cannot store the same sale in
    // between. The question about a stored sale is asked outside it, holding no lock: the
    // save then starts over, and writes only when it finds the sale the answer was about.
    qint64 agreedUpdate = 0; // the stored sale the caller agreed to rewrite
    for (int attempt = 0; attempt < MaxAttempts; ++attempt) {
        SaveResult result;
        qint64 toAsk = 0; // a stored sale found that no answer covers yet
        const DbStatus written = m_database.inTransaction([&]() -> DbStatus {
            DbResult<SaleSaveRules::TypeAndProduct> found = SaleSaveRules::find(m_database, draft);
            if (!found)
                return found.status;
            SaleSaveRules::TypeAndProduct refs = found.value;
            const DbResult<std::optional<Sale>> duplicate = findStored(draft, refs.product, date);
            if (!duplicate)
                return duplicate.status;
            const std::optional<Sale> &stored = duplicate.value;
            if (stored && stored->number() != agreedUpdate) {
                toAsk = stored->number();
                return DbStatus::success(); // nothing written yet
            }
            if (DbStatus added = SaleSaveRules::addMissing(m_database, refs); !added)
                return added;

            // A rewrite keeps the stored value of every empty field; a new sale leaves it null.
            Sale sale = stored.value_or(Sale());
            for (int k = 1; k <= 39; ++k) {
                const QString &text = draft.fields[k - 1];
                const bool write = stored ? !text.trimmed().isEmpty() : !text.isEmpty();
                if (write)
                    sale[k] = storedValue(k - 1, text, date);
            }
            // The currency every currency box shows: the e-mail's, or the seller's correction.
            sale[Sale::MonnaieVente] = draft.currencyText.trimmed().toUpper();
            sale[Sale::Partenaire] = u"1"_s;
            sale[Sale::DesignationProduit] = QString::number(refs.product);
            sale[Sale::TypeProduit] = QString::number(refs.type);
            if (stored) {
                result.outcome = SaveResult::Outcome::Updated;
                result.saleNumber = sale.number();
                return m_database.sales().updateSale(sale);
            }
            const DbResult<qint64> added = m_database.sales().addSale(sale);
            result.outcome = SaveResult::Outcome::Created;
            result.saleNumber = added.value;
            return added.status;
        });
        if (!written)
            return SaleSaveRules::failure(written, m_phrases);
        if (toAsk != 0) {
            if (!askUpdate(m_phrases.MessagePhrases[Messages::ProductExistsUpdate])) {
                SaveResult skipped;
                skipped.outcome = SaveResult::Outcome::Skipped;
                return skipped;
            }
            agreedUpdate = toAsk;
            continue;
        }
        if (result.outcome == SaveResult::Outcome::Updated)
            result.message = m_phrases.MessagePhrases[Messages::Updated];
        else if (!mailReadInProgress)
            result.message = m_phrases.MessagePhrases[Messages::Created];
        return result;
    }
    return SaleSaveRules::failure(DbStatus::failure(DbMessage::BaseBusy), m_phrases);
}

// The sale form's save, without the window: a draft in, rows and a result out.
#include "DatabaseScript.h"
#include "ManualSaleSave.h"
#include "PhraseTable.h"
#include "SalesDatabase.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A sale typed by hand, every required value present.
SaleDraft completeDraft()
{
    // The values mix case and carry padding. The tests can then show that the save trims spaces,
    // keeps case in fields, upper-cases the currency (" eur " becomes "EUR") and capitalises a new
    // product's name ("kadrun pro" becomes "Kadrun Pro").
    SaleDraft draft;
    draft.fields[0] = u" vte-7 "_s;
    draft.fields[2] = u"Anne.Martin@exemple.fr"_s;
    draft.fields[5] = u"kadrun pro"_s;
    draft.fields[10] = u"MARTIN "_s;
    draft.fields[11] = u"anne"_s;
    draft.fields[12] = u"12 rue du Faubourg"_s;
    draft.fields[14] = u"75011"_s;
    draft.fields[15] = u"paris"_s;
    draft.fields[17] = u"France"_s;
    draft.fields[20] = u"15/03/2024"_s;
    draft.fields[36] = u"45.10"_s;
    draft.typeText = u"Logiciel"_s;
    draft.currencyText = u" eur "_s;
    draft.shopSale = false;
    return draft;
}

} // namespace

class TestManualSaleSave : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<SalesDatabase> m_db;
    PhraseTable m_phrases;

    SalesDatabase &db() { return *m_db; }

    // Each call builds a new ManualSaleSave over the same database and phrases. A loadedSale of 0
    // means a new sale; any other number is the sale to rewrite.
    SaveResult save(const SaleDraft &draft, qint64 loadedSale = 0, bool mailReadInProgress = false)
    {
        return ManualSaleSave(db(), m_phrases).save(draft, loadedSale, mailReadInProgress);
    }

    qsizetype saleCount()
    {
        qsizetype count = 0;
        db().sales().readAllSales([&](Sale &&) { ++count; });
        return count;
    }

private slots:
    // The phrases are loaded once. Expected messages are taken from MessagePhrases by index, so
    // the tests follow the table's texts.
    void initTestCase() { m_phrases.LoadDefaultPhrases(); }
    void init()
    {
        // Every test gets its own database in a new temporary folder. Type "Jeu" and product
        // "Tavimo" take number 1 each, so the first type or product a save creates takes number 2.
        m_folder = std::make_unique<QTemporaryDir>();
        m_db = std::make_unique<SalesDatabase>(m_folder->path());
        QCOMPARE(db().catalogue().addType(u"Jeu"_s).value, 1);
        QCOMPARE(db().catalogue().addProduct(u"Tavimo"_s, 123).value, 1);
    }
    void cleanup()
    {
        // The database is released before the temporary folder that holds it is removed.
        m_db.reset();
        m_folder.reset();
    }

    void requiredValues_data();
    void requiredValues();
    void newSale_data();
    void newSale();
    void modificationRewritesTheLoadedSale();
    void aVanishedLoadedSaleIsNotAddedAgain();
    void hostileTextsAreStoredAsTyped();
    void aFailureMidSaveWritesNothing();
};

// The review window's table (tested in full there); here its ends and the date.
void TestManualSaleSave::requiredValues_data()
{
    // A value of only spaces counts as empty, so fields are emptied with blanks, not with empty
    // strings.
    QTest::addColumn<int>("emptied"); // field index; -2 the type list; -1 none
    QTest::addColumn<QString>("date");
    QTest::addColumn<int>("focus");
    QTest::addColumn<int>("message");
    QTest::newRow("type") << int(SaveResult::TypeList) << u"15/03/2024"_s
                          << int(SaveResult::TypeList) << 5;
    QTest::newRow("product") << 5 << u"15/03/2024"_s << 5 << 6;
    QTest::newRow("date") << 20 << u""_s << 20 << 24;
    QTest::newRow("country") << 17 << u"15/03/2024"_s << 17 << 32;
    // The date rows empty nothing. Each refuses a date that cannot be read as dd/MM/yyyy within
    // 1900 to 2100, with focus on field 20 and message 24.
    QTest::newRow("no such day") << -1 << u"30/02/2024"_s << 20 << 24;
    QTest::newRow("cut by position before") << -1 << u"2024/03/15"_s << 20 << 24;
    // What the calendar's own editor of a typed date used to write.
    QTest::newRow("year -4714") << -1 << u"25/11/-4714"_s << 20 << 24;
    QTest::newRow("before 1900") << -1 << u"31/12/1899"_s << 20 << 24;
    QTest::newRow("after 2100") << -1 << u"01012101"_s << 20 << 24;
}

void TestManualSaleSave::requiredValues()
{
    QFETCH(int, emptied);
    QFETCH(QString, date);
    QFETCH(int, focus);
    QFETCH(int, message);
    SaleDraft draft = completeDraft();
    draft.fields[20] = date;
    // The type text " " is blank after trimming, so the save reports the type list as missing.
    if (emptied == SaveResult::TypeList)
        draft.typeText = u" "_s;
    else if (emptied >= 0)
        draft.fields[emptied] = u"  "_s;
    // Every refusal returns Stay, a focus and a message, and writes no sale.
    const SaveResult result = save(draft);
    QCOMPARE(result.outcome, SaveResult::Outcome::Stay);
    QCOMPARE(result.focus, focus);
    QCOMPARE(result.message, m_phrases.MessagePhrases[message]);
    QCOMPARE(saleCount(), 0);
}

void TestManualSaleSave::newSale_data()
{
    QTest::addColumn<bool>("shopSale");
    QTest::addColumn<bool>("mailReadInProgress");
    QTest::addColumn<QString>("partner");
    QTest::addColumn<QString>("message");
    const QString created = u"Cr\u00E9ation r\u00E9ussie !"_s;
    QTest::newRow("other channel") << false << false << u"0"_s << created;
    QTest::newRow("web shop") << true << false << u"1"_s << created;
    // During a mailbox reading the sale is still created, but the success message is empty.
    QTest::newRow("during a mailbox reading") << true << true << u"1"_s << QString();
}

// Trimmed, case as typed, emptied fields as a single blank; the type and product created
// with the next numbers.
void TestManualSaleSave::newSale()
{
    QFETCH(bool, shopSale);
    QFETCH(bool, mailReadInProgress);
    QFETCH(QString, partner);
    QFETCH(QString, message);
    SaleDraft draft = completeDraft();
    draft.shopSale = shopSale;
    // A single-digit day and month are accepted and stored as "20240305".
    draft.fields[20] = u"5/3/2024"_s;
    draft.fields[9] = u"   "_s;
    const SaveResult result = save(draft, 0, mailReadInProgress);
    QCOMPARE(result.outcome, SaveResult::Outcome::Created);
    QCOMPARE(result.message, message);
    QCOMPARE(result.saleNumber, 1);

    const Sale sale = *db().sales().readSale(1).value;
    QCOMPARE(sale[Sale::ReferenceVente], u"vte-7"_s);
    QCOMPARE(sale[Sale::EmailDuClient], u"Anne.Martin@exemple.fr"_s);
    QCOMPARE(sale[Sale::Nom], u"MARTIN"_s);
    QCOMPARE(sale[Sale::Ville], u"paris"_s);
    // Field 9 was blank and Telephone was never set. Both are stored as a single blank, not as
    // empty text.
    QCOMPARE(sale[Sale::Societe], u" "_s);
    QCOMPARE(sale[Sale::Telephone], u" "_s);
    QCOMPARE(sale[Sale::DateAchat], u"20240305"_s);
    QCOMPARE(sale[Sale::MonnaieVente], u"EUR"_s);
    QCOMPARE(sale[Sale::Partenaire], partner);
    // Neither "Logiciel" nor "kadrun pro" exists, so each is created with number 2 after init's
    // entries.
    QCOMPARE(sale[Sale::DesignationProduit], u"2"_s);
    QCOMPARE(sale[Sale::TypeProduit], u"2"_s);
    QCOMPARE(db().catalogue().type(2).value->name, u"Logiciel"_s);
    QCOMPARE(db().catalogue().product(2).value->name, u"Kadrun Pro"_s);
    // A product the save creates gets the default colour.
    QCOMPARE(db().catalogue().product(2).value->colour.value_or(-1), Product::DefaultColour);

    // A new sale is always added, even one identical to a stored sale.
    QCOMPARE(save(draft).saleNumber, 2);
    // The second save reuses "Logiciel" instead of creating it again, so there are still two
    // types.
    QCOMPARE(db().catalogue().types().value.size(), 2);
}

// Two purchases of one product by one customer on one day: the form loaded from the second
// rewrites the second, even with its e-mail, date and product changed, and keeps the files
// attached to it.
void TestManualSaleSave::modificationRewritesTheLoadedSale()
{
    QCOMPARE(save(completeDraft()).saleNumber, 1);
    QCOMPARE(save(completeDraft()).saleNumber, 2);
    Sale second = *db().sales().readSale(2).value;
    // The attached files are written into the second sale directly, so the rewrite can be checked
    // for keeping them.
    second[Sale::Licence] = u"/licences/2.lic"_s;
    second[Sale::Document] = u"/factures/2.pdf"_s;
    QVERIFY(db().sales().updateSale(second));
    const Sale first = *db().sales().readSale(1).value;

    SaleDraft changed = completeDraft();
    changed.fields[2] = u"anne@ailleurs.fr"_s;
    changed.fields[20] = u"16/03/2024"_s;
    // Sale 1 already created "Kadrun Pro" as number 2, so this new product takes number 3.
    changed.fields[5] = u"Produit disparu"_s; // no such product yet: created, sale rewritten
    changed.fields[15] = u"Lyon"_s;
    // " JEU " matches the existing "Jeu" (type 1), so type names are matched after trimming and
    // regardless of case.
    changed.typeText = u" JEU "_s;
    changed.currencyText = u"usd"_s;
    changed.shopSale = true;
    const SaveResult result = save(changed, 2);
    QCOMPARE(result.outcome, SaveResult::Outcome::Updated);
    QCOMPARE(result.message, m_phrases.MessagePhrases[4]);
    QCOMPARE(result.saleNumber, 2);
    QCOMPARE(saleCount(), 2);

    // The identical first sale is untouched: the rewrite is chosen by the loaded number, not by
    // matching contents.
    QCOMPARE(*db().sales().readSale(1).value, first);
    const Sale rewritten = *db().sales().readSale(2).value;
    QCOMPARE(rewritten[Sale::EmailDuClient], u"anne@ailleurs.fr"_s);
    QCOMPARE(rewritten[Sale::DateAchat], u"20240316"_s);
    QCOMPARE(rewritten[Sale::Ville], u"Lyon"_s);
    QCOMPARE(rewritten[Sale::DesignationProduit], u"3"_s);
    QCOMPARE(rewritten[Sale::TypeProduit], u"1"_s);
    QCOMPARE(rewritten[Sale::MonnaieVente], u"USD"_s);
    QCOMPARE(rewritten[Sale::Partenaire], u"1"_s);
    // The draft carries no files, yet the rewritten sale keeps the Licence and Document it had.
    QCOMPARE(rewritten[Sale::Licence], u"/licences/2.lic"_s);
    QCOMPARE(rewritten[Sale::Document], u"/factures/2.pdf"_s);
}

void TestManualSaleSave::aVanishedLoadedSaleIsNotAddedAgain()
{
    QCOMPARE(save(completeDraft()).saleNumber, 1);
    // The loaded sale is deleted behind the form's back before the save.
    QVERIFY(db().sales().SupprimerVente(1));
    SaleDraft draft = completeDraft();
    draft.typeText = u"Nouveau"_s;
    const SaveResult result = save(draft, 1);
    QCOMPARE(result.outcome, SaveResult::Outcome::Stay);
    QVERIFY2(result.message.contains(u"n\u00B0 1 n'existe plus"_s), qPrintable(result.message));
    QCOMPARE(saleCount(), 0);
    // The two types are "Jeu" and sale 1's "Logiciel". "Nouveau" was not kept, because the missing
    // sale stops the save.
    QCOMPARE(db().catalogue().types().value.size(), 2); // no "Nouveau"
}

void TestManualSaleSave::hostileTextsAreStoredAsTyped()
{
    SaleDraft draft = completeDraft();
    const QStringList hostile = {u"O'Neil"_s, u"'; DROP TABLE Ventes;--"_s,
                                 QString(10000, u'\u00E9'), u"a\u0001b\u0007"_s,
                                 u"\u200F\u05EA\u05DC \u05D0\u05D1\u05D9\u05D1"_s};
    const int fields[] = {10, 11, 12, 14, 15};
    for (int i = 0; i < hostile.size(); ++i)
        draft.fields[fields[i]] = u"  "_s + hostile[i] + u" "_s;
    draft.fields[5] = u"l'outil"_s;
    QCOMPARE(save(draft).saleNumber, 1);
    const Sale sale = *db().sales().readSale(1).value;
    for (int i = 0; i < hostile.size(); ++i)
        QCOMPARE(sale[fields[i] + 1], hostile[i]);
    // The capital only lands on the first letter; the letter after the apostrophe stays lower
    // case.
    QCOMPARE(db().catalogue().product(2).value->name, u"L'outil"_s);
}

// A database failure after the type and product are added leaves neither behind, and the
// loaded sale as it was.
void TestManualSaleSave::aFailureMidSaveWritesNothing()
{
    QCOMPARE(save(completeDraft()).saleNumber, 1);
    const Sale before = *db().sales().readSale(1).value;
    // The trigger aborts every update of Ventes, so rewriting sale 1 fails after the save has
    // already added its new type and product.
    execBeside(db(), "CREATE TRIGGER NoChange BEFORE UPDATE ON Ventes BEGIN SELECT RAISE(ABORT, "
                     "'disque plein'); END;");
    SaleDraft draft = completeDraft();
    draft.typeText = u"Nouveau"_s;
    draft.fields[5] = u"Nouveau produit"_s;
    const SaveResult result = save(draft, 1);
    QCOMPARE(result.outcome, SaveResult::Outcome::Stay);
    // A database failure names no field, and its message carries the database's error text.
    QCOMPARE(result.focus, SaveResult::NoFocus);
    QVERIFY2(result.message.contains(u"disque plein"_s), qPrintable(result.message));
    // Still two types and two products, and sale 1 unchanged: the added type and product were
    // undone along with the failed rewrite.
    QCOMPARE(db().catalogue().types().value.size(), 2);
    QCOMPARE(db().catalogue().products().value.size(), 2);
    QCOMPARE(*db().sales().readSale(1).value, before);
}

// No window is involved, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestManualSaleSave)
#include "tst_manualsalesave.moc"

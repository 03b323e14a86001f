// The review window's save, without the window: a draft in, rows and a result out.
#include "DatabaseScript.h"
#include "ImportedSaleSave.h"
#include "PhraseTable.h"
#include "SalesDatabase.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A notification as the parser leaves it: values with their trailing blank, every required
// value present.
SaleDraft completeDraft()
{
    SaleDraft draft;
    draft.fields[0] = u"VTE-2024-0042 "_s;
    draft.fields[1] = u"88120 "_s;
    draft.fields[2] = u"ANNE.MARTIN@EXEMPLE.FR "_s;
    draft.fields[5] = u"kadrun pro "_s;
    draft.fields[6] = u"49.00 "_s;
    draft.fields[7] = u"EUR "_s;
    draft.fields[9] = u"l'atelier martin "_s;
    draft.fields[10] = u"MARTIN "_s;
    draft.fields[11] = u"anne "_s;
    draft.fields[12] = u"12, rue du faubourg "_s;
    draft.fields[14] = u"75011 "_s;
    draft.fields[15] = u"paris "_s;
    draft.fields[17] = u"france "_s;
    draft.fields[20] = u"15/03/2024"_s;
    draft.fields[21] = u"14:32:07 "_s;
    draft.fields[36] = u"45.10 "_s;
    draft.fields[37] = u"mme "_s;
    draft.fields[39] = u"EUR"_s;
    draft.typeText = u"Logiciel"_s;
    draft.currencyText = u"eur"_s;
    return draft;
}

} // namespace

class TestImportedSaleSave : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<SalesDatabase> m_db;
    PhraseTable m_phrases;
    QStringList m_questions;
    bool m_answer = false;

    SalesDatabase &db() { return *m_db; }

    SaveResult save(const SaleDraft &draft, bool mailReadInProgress = true)
    {
        return ImportedSaleSave(db(), m_phrases)
            .save(draft, mailReadInProgress, [this](const QString &question) {
                m_questions << question;
                return m_answer;
            });
    }

    QList<Sale> allSales()
    {
        QList<Sale> sales;
        const DbStatus read = db().sales().readAllSales([&](Sale &&sale) { sales << sale; });
        if (!read)
            qWarning("%s", qPrintable(read.message.defaultText()));
        return sales;
    }

private slots:
    void initTestCase() { m_phrases.LoadDefaultPhrases(); }
    void init()
    {
        m_folder = std::make_unique<QTemporaryDir>();
        m_db = std::make_unique<SalesDatabase>(m_folder->path());
        m_questions.clear();
        m_answer = false;
        // Two types and a product already there: new ones take the next numbers.
        QCOMPARE(db().catalogue().addType(u"Jeu"_s).value, 1);
        QCOMPARE(db().catalogue().addType(u"Utilitaire"_s).value, 2);
        QCOMPARE(db().catalogue().addProduct(u"Tavimo"_s, 123).value, 1);
    }
    void cleanup()
    {
        m_db.reset();
        m_folder.reset();
    }

    void requiredValues_data();
    void requiredValues();
    void newSaleWithNewTypeAndProduct();
    void existingTypeAndProductAreReused();
    void sameNotificationAgain_data();
    void sameNotificationAgain();
    void duplicateKeyIsCustomerDateTimeAndProduct();
    void hostileTextsAreStoredAndFoundAsTyped();
    void aFailureMidSaveWritesNothing();
    void aSaleGoneWhileAskedIsSavedAnew();
};

// Each missing value, alone, gives its message and focus; with several missing the first
// in the table's order is reported. Nothing is written.
void TestImportedSaleSave::requiredValues_data()
{
    QTest::addColumn<QList<int>>("emptied"); // field indexes; -2 the type list
    QTest::addColumn<QString>("date");
    QTest::addColumn<int>("focus");
    QTest::addColumn<int>("message");

    const QString date = u"15/03/2024"_s;
    // Each required value (the field, or the type list) and its message, written out here.
    const std::pair<int, int> required[] = {{SaveResult::TypeList, 5},
                                            {5, 6},
                                            {0, 23},
                                            {20, 24},
                                            {10, 25},
                                            {11, 26},
                                            {2, 27},
                                            {36, 28},
                                            {12, 29},
                                            {14, 30},
                                            {15, 31},
                                            {17, 32}};
    for (const auto &[field, message] : required)
        QTest::addRow("field %d", field) << QList<int>{field} << date << field << message;
    QTest::newRow("order: country and type")
        << QList<int>{17, SaveResult::TypeList} << date << int(SaveResult::TypeList) << 5;
    QTest::newRow("order: city and product") << QList<int>{15, 5} << date << 5 << 6;
    QTest::newRow("order: amount and name") << QList<int>{36, 10} << date << 10 << 25;
    QTest::newRow("no such day") << QList<int>{} << u"31/02/2024"_s << 20 << 24;
    QTest::newRow("year first") << QList<int>{} << u"2024-03-15"_s << 20 << 24;
    QTest::newRow("two-digit year") << QList<int>{} << u"15/03/24"_s << 20 << 24;
    QTest::newRow("words") << QList<int>{} << u"demain"_s << 20 << 24;
    QTest::newRow("after 2100") << QList<int>{} << u"15/03/2124"_s << 20 << 24;
    QTest::newRow("bad date after missing reference")
        << QList<int>{0} << u"99/99/9999"_s << 0 << 23;
}

void TestImportedSaleSave::requiredValues()
{
    QFETCH(QList<int>, emptied);
    QFETCH(QString, date);
    QFETCH(int, focus);
    QFETCH(int, message);

    SaleDraft draft = completeDraft();
    draft.fields[20] = date;
    for (int field : emptied) {
        if (field == SaveResult::TypeList)
            draft.typeText = u"   "_s;
        else
            draft.fields[field] = u" \t "_s;
    }
    const SaveResult result = save(draft, false);
    QCOMPARE(result.outcome, SaveResult::Outcome::Stay);
    QCOMPARE(result.focus, focus);
    QCOMPARE(result.message, m_phrases.MessagePhrases[message]);
    QVERIFY(allSales().isEmpty());
    QCOMPARE(db().catalogue().types().value.size(), 2);
    QCOMPARE(db().catalogue().products().value.size(), 1);
}

void TestImportedSaleSave::newSaleWithNewTypeAndProduct()
{
    SaleDraft draft = completeDraft();
    draft.typeText = u"  logiciel DE gestion "_s;
    draft.fields[20] = u"5/3/2024"_s; // the short day/month form is a date too
    draft.fields[16] = u"   "_s;      // blank but not empty: written, trimmed
    draft.currencyText = u" usd "_s;  // the e-mail said EUR; corrected in the review
    const SaveResult result = save(draft, false);
    QCOMPARE(result.outcome, SaveResult::Outcome::Created);
    QCOMPARE(result.message, m_phrases.MessagePhrases[2]);
    QCOMPARE(result.saleNumber, 1);
    QVERIFY(m_questions.isEmpty());

    QCOMPARE(db().catalogue().type(3).value->name, u"Logiciel De Gestion"_s);
    const Product product = *db().catalogue().product(2).value;
    QCOMPARE(product.name, u"Kadrun Pro"_s);
    static_assert(Product::DefaultColour == 225 + 256 * 237 + 65536 * 226);
    QCOMPARE(product.colour.value_or(-1), Product::DefaultColour);

    const Sale sale = *db().sales().readSale(1).value;
    QCOMPARE(sale[Sale::ReferenceVente], u"Vte-2024-0042"_s);
    QCOMPARE(sale[Sale::EmailDuClient], u"Anne.martin@exemple.fr"_s);
    QCOMPARE(sale[Sale::DesignationProduit], u"2"_s);
    QCOMPARE(sale[Sale::Societe], u"L'atelier Martin"_s);
    QCOMPARE(sale[Sale::Nom], u"Martin"_s);
    QCOMPARE(sale[Sale::DateAchat], u"20240305"_s);
    QCOMPARE(sale[Sale::EtatProvince], u""_s);
    QVERIFY(sale[Sale::Telephone].isNull());      // empty field: column not written
    QCOMPARE(sale[Sale::MonnaieVente], u"USD"_s); // what every currency box showed
    QCOMPARE(sale[Sale::Partenaire], u"1"_s);
    QCOMPARE(sale[Sale::TypeProduit], u"3"_s);

    // During the mailbox reading a new sale says nothing.
    draft.fields[0] = u"VTE-2024-0043"_s;
    draft.fields[21] = u"15:00:00"_s;
    const SaveResult quiet = save(draft, true);
    QCOMPARE(quiet.outcome, SaveResult::Outcome::Created);
    QCOMPARE(quiet.saleNumber, 2);
    QVERIFY(quiet.message.isEmpty());
    QCOMPARE(db().catalogue().types().value.size(), 3);
    QCOMPARE(db().catalogue().products().value.size(), 2);
}

void TestImportedSaleSave::existingTypeAndProductAreReused()
{
    SaleDraft draft = completeDraft();
    draft.typeText = u"  uTILITAIRE "_s;
    draft.fields[5] = u" TAVIMO"_s;
    const SaveResult result = save(draft);
    QCOMPARE(result.outcome, SaveResult::Outcome::Created);
    const Sale sale = *db().sales().readSale(result.saleNumber).value;
    QCOMPARE(sale[Sale::TypeProduit], u"2"_s);
    QCOMPARE(sale[Sale::DesignationProduit], u"1"_s);
    QCOMPARE(db().catalogue().types().value.size(), 2);
    QCOMPARE(db().catalogue().product(1).value->colour.value_or(-1), 123); // untouched
}

void TestImportedSaleSave::sameNotificationAgain_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("O: rewritten") << true;
    QTest::newRow("Non: nothing written") << false;
}

void TestImportedSaleSave::sameNotificationAgain()
{
    QFETCH(bool, answer);
    QCOMPARE(save(completeDraft()).outcome, SaveResult::Outcome::Created);
    const Sale first = *db().sales().readSale(1).value;

    // Corrected in the review: a new city, an emptied company, another type and currency.
    SaleDraft again = completeDraft();
    again.fields[2] = u"anne.martin@exemple.fr"_s; // e-mail in another case: the same customer
    again.fields[15] = u"LYON"_s;
    again.fields[9] = u""_s;
    again.typeText = u"Nouveau type"_s;
    again.currencyText = u" usd "_s;
    m_answer = answer;
    const SaveResult result = save(again, true);

    QCOMPARE(m_questions, QStringList{m_phrases.MessagePhrases[3]});
    QCOMPARE(allSales().size(), 1);
    if (!answer) {
        QCOMPARE(result.outcome, SaveResult::Outcome::Skipped);
        QVERIFY(result.message.isEmpty());
        QCOMPARE(*db().sales().readSale(1).value, first);
        QCOMPARE(db().catalogue().types().value.size(),
                 3); // "Logiciel" only: the new type waits for a save
        return;
    }
    QCOMPARE(result.outcome, SaveResult::Outcome::Updated);
    QCOMPARE(result.message, m_phrases.MessagePhrases[4]); // shown even during a mailbox reading
    QCOMPARE(result.saleNumber, 1);
    const Sale rewritten = *db().sales().readSale(1).value;
    QCOMPARE(rewritten[Sale::Ville], u"Lyon"_s);
    QCOMPARE(rewritten[Sale::Societe], u"L'atelier Martin"_s); // empty field: column kept
    QCOMPARE(rewritten[Sale::EmailDuClient], u"Anne.martin@exemple.fr"_s);
    QCOMPARE(rewritten[Sale::MonnaieVente], u"USD"_s); // the currency list's text, upper case
    QCOMPARE(rewritten[Sale::TypeProduit], u"4"_s);
    QCOMPARE(rewritten[Sale::Partenaire], u"1"_s);
}

void TestImportedSaleSave::duplicateKeyIsCustomerDateTimeAndProduct()
{
    QCOMPARE(save(completeDraft()).saleNumber, 1);
    struct Change
    {
        const char *name;
        int field;
        QString value;
    };
    const Change changes[] = {
        {"another product", 5, u"Tavimo"_s},
        {"another time", 21, u"14:32:08"_s},
        {"another day", 20, u"16/03/2024"_s},
        {"another customer", 2, u"paul@exemple.fr"_s},
    };
    qint64 expected = 2;
    for (const Change &change : changes) {
        SaleDraft draft = completeDraft();
        draft.fields[change.field] = change.value;
        const SaveResult result = save(draft);
        QVERIFY2(result.outcome == SaveResult::Outcome::Created, change.name);
        QCOMPARE(result.saleNumber, expected++);
    }
    QVERIFY(m_questions.isEmpty());
}

// Apostrophes, statement text, very long values, control characters and direction marks
// are values like any other: stored as typed (trimmed, proper case), and a notification
// read again finds its sale.
void TestImportedSaleSave::hostileTextsAreStoredAndFoundAsTyped()
{
    SaleDraft draft = completeDraft();
    draft.fields[2] = u"o'neil@exemple.ie "_s;
    draft.fields[10] = u"O'Neil"_s;
    draft.fields[11] = u"'; DROP TABLE Ventes;--"_s;
    draft.fields[12] = QString(10000, u'x');
    draft.fields[14] = u"75\u0001011\u0007"_s;
    draft.fields[15] = u"\u200F\u05EA\u05DC \u05D0\u05D1\u05D9\u05D1"_s;
    draft.fields[21] = u"2:32 PM"_s;
    draft.fields[5] = u"l'outil"_s;
    draft.typeText = u"l'autre"_s;
    QCOMPARE(save(draft).saleNumber, 1);

    const Sale sale = *db().sales().readSale(1).value;
    // Stored as typed, trimmed, in proper case.
    QCOMPARE(sale[Sale::EmailDuClient], u"O'neil@exemple.ie"_s);
    QCOMPARE(sale[Sale::Nom], u"O'neil"_s);
    QCOMPARE(sale[11 + 1], u"'; Drop Table Ventes;--"_s);
    QCOMPARE(sale[12 + 1], u'X' + QString(9999, u'x'));
    QCOMPARE(sale[14 + 1], u"75\u0001011\u0007"_s);
    QCOMPARE(sale[15 + 1], u"\u200F\u05EA\u05DC \u05D0\u05D1\u05D9\u05D1"_s);
    QCOMPARE(sale[21 + 1], u"2:32 Pm"_s);
    QCOMPARE(db().catalogue().product(2).value->name, u"L'outil"_s);
    QCOMPARE(db().catalogue().type(3).value->name, u"L'autre"_s);

    m_answer = true;
    QCOMPARE(save(draft).outcome, SaveResult::Outcome::Updated);
    // An e-mail whose first letter proper case changes beyond ASCII is found too.
    draft.fields[2] = u"\u00E9lodie@exemple.fr"_s;
    QCOMPARE(save(draft).saleNumber, 2);
    QCOMPARE(save(draft).outcome, SaveResult::Outcome::Updated);
    QCOMPARE(allSales().size(), 2);
}

// A database failure after the type and product are added leaves neither behind.
void TestImportedSaleSave::aFailureMidSaveWritesNothing()
{
    execBeside(db(),
               "CREATE TRIGGER NoSale BEFORE INSERT ON Ventes BEGIN SELECT RAISE(ABORT, 'disque "
               "plein'); END;");
    SaleDraft draft = completeDraft();
    draft.typeText = u"Nouveau"_s;
    const SaveResult result = save(draft);
    QCOMPARE(result.outcome, SaveResult::Outcome::Stay);
    QCOMPARE(result.focus, SaveResult::NoFocus);
    QVERIFY2(result.message.contains(u"disque plein"_s), qPrintable(result.message));
    QCOMPARE(db().catalogue().types().value.size(), 2);
    QCOMPARE(db().catalogue().products().value.size(), 1);
    QVERIFY(allSales().isEmpty());

    // The same save goes through once the file accepts it, with the same numbers.
    execOn(db(), "DROP TRIGGER NoSale;");
    QCOMPARE(save(draft).saleNumber, 1);
    QCOMPARE(db().catalogue().type(3).value->name, u"Nouveau"_s);
    QCOMPARE(db().catalogue().product(2).value->name, u"Kadrun Pro"_s);
}

// The question holds no lock: another program may change the base while it is asked. The
// write looks again under the write lock and, finding the stored sale gone, saves anew
// instead of rewriting nothing.
void TestImportedSaleSave::aSaleGoneWhileAskedIsSavedAnew()
{
    QCOMPARE(save(completeDraft()).outcome, SaveResult::Outcome::Created);
    SalesDatabase other(m_folder->path());
    const SaveResult result =
        ImportedSaleSave(db(), m_phrases).save(completeDraft(), true, [&](const QString &) {
            m_questions << u"asked"_s;
            return bool(other.sales().SupprimerVente(1));
        });
    QCOMPARE(m_questions, QStringList{u"asked"_s}); // not asked again: nothing is stored now
    QCOMPARE(result.outcome, SaveResult::Outcome::Created);
    QCOMPARE(allSales().size(), 1);
    QCOMPARE(allSales().first().number(), result.saleNumber);
}

QTEST_GUILESS_MAIN(TestImportedSaleSave)
#include "tst_importedsalesave.moc"

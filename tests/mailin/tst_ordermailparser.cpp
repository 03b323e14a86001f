/*
 * Exercises OrderMailParser against stored order notifications and against small hand-built texts.
 * Each test builds a parser over the fixture's two OrderSlots arrays, values and labels, and reads
 * the results back from them. init clears both arrays before every test function, so no slot
 * content carries between tests. RecognizeOrderMail is checked on whole mails, both for which
 * layout wins and for which texts are refused. ExtractOrderField and cutValue are checked one slot
 * at a time, covering how a value is cut between a start and an end label and how amount slots
 * hand a trailing currency code to slot 39.
 */
#include "OrderMailParser.h"

#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Reads a fixture mail, decoded as UTF-8, from the mailimport folder under the directory named by
// the test-data environment variable. A missing file stops the whole run with qFatal, so no test
// ever compares against an empty text.
QString notification(const QString &name)
{
    QFile file(qEnvironmentVariable("KADRUN_TEST_DATA") + u"/mailimport/"_s + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(file.fileName()));
    return QString::fromUtf8(file.readAll());
}

// Both labels are padded with blanks to the French label width and must match character for
// character; the lower-case row in extraction_data shows that case matters too.
const QString NomLabel = u"NOM                 :"_s;
const QString PrenomLabel = u"PRENOM              :"_s;

} // namespace

// Tests that need earlier slot content, such as "kept" or "GBP", write it after constructing the
// parser and rely on init having emptied everything else.
class TestOrderMailParser : public QObject
{
    Q_OBJECT

    OrderSlots values;
    // Receives the start label used for each slot, which shows which layout was applied last.
    OrderSlots labels;

private slots:
    // QTest calls this before each test function and each data row, so a currency left in slot 39
    // by one row cannot satisfy the next.
    void init()
    {
        values = {};
        labels = {};
    }

    void labelTablesKeepTheirForm();
    void frenchNotification();
    void englishNotification();
    void extraction_data();
    void extraction();
    void amountsAndCurrency_data();
    void amountsAndCurrency();
    void refusedTexts_data();
    void refusedTexts();
    void frenchIsTriedFirst();
    void currencyCarriesOverToTheNextNotification();
    void emptyTextSwitchesTheLabelsOnly();
    void earlierQuotedLabelIsTaken();
    void cutValueHasNoTrailingBlank();
};

// A wrong blank in a label silently breaks recognition of every real notification.
void TestOrderMailParser::labelTablesKeepTheirForm()
{
    // Labels that serve only as end labels, never as start labels, listed in slot order.
    const QStringList frenchEndOnly = {u"SI PROBLEME         :"_s, u"QUANTITE            :"_s,
                                       u"DIVERS POUR VOUS    :"_s, u"MESSAGE POUR VOUS   :"_s,
                                       u"VOTRE EMAIL PRIVEE  :"_s, u"LIBELLE TARIF       :"_s};
    // The English quantity label keeps a trailing blank, which makes it one character longer than
    // the 19 of every other English label.
    const QStringList englishEndOnly = {u"IF PROBLEM EMAIL  :"_s, u"QUANTITY          : "_s,
                                        u"MISC. FOR VENDOR  :"_s, u"MESSAGE FOR YOU   :"_s,
                                        u"VENDOR BCC EMAIL  :"_s, u"PRICE DESCRIPTION :"_s};

    struct Case
    {
        const OrderMailLayout &layout;
        qsizetype length;
        QStringList endOnly;
    };
    // For each layout, every start label and every end label must have the layout's width and end
    // in a colon, with the English quantity label as the single exception.
    for (const Case &c : {Case{OrderMailLayout::french(), 21, frenchEndOnly},
                          Case{OrderMailLayout::english(), 19, englishEndOnly}}) {
        QStringList starts;
        QStringList endOnly;
        for (int slot = 0; slot < OrderMailLayout::SlotCount; ++slot)
            starts << c.layout.startLabel(slot);
        for (int slot = 0; slot < OrderMailLayout::SlotCount; ++slot) {
            const QString &start = c.layout.startLabel(slot);
            const QString &end = c.layout.endLabel(slot);
            QCOMPARE(start.size(), c.length);
            QVERIFY2(start.endsWith(u':'), qPrintable(start));
            // Because of its trailing blank, this end label does not match a value glued to its
            // colon; refusedTexts relies on that.
            if (end == u"QUANTITY          : ") {
                QCOMPARE(slot, 5);
            } else {
                QCOMPARE(end.size(), c.length);
                QVERIFY2(end.endsWith(u':'), qPrintable(end));
            }
            // An end label that is also some slot's start label is skipped, so endOnly keeps just
            // the labels the layout uses solely to close a value.
            if (!starts.contains(end))
                endOnly << end;
        }
        QCOMPARE(endOnly, c.endOnly);
    }
    // The degree sign must stay the single character U+00B0 for this label to keep the
    // 21-character width.
    QCOMPARE(OrderMailLayout::french().startLabel(1), u"VOTRE COMPTE N\u00B0     :"_s);
    // forCode returns references to shared layout objects, so addresses are compared; both "EN"
    // and "US" lead to the English layout.
    QCOMPARE(&OrderMailLayout::forCode(u"VF"), &OrderMailLayout::french());
    QCOMPARE(&OrderMailLayout::forCode(u"EN"), &OrderMailLayout::english());
    QCOMPARE(&OrderMailLayout::forCode(u"US"), &OrderMailLayout::english());
}

void TestOrderMailParser::frenchNotification()
{
    OrderMailParser parser(values, labels);
    // Recognition needs every French label pair to be usable in the fixture.
    QVERIFY(parser.RecognizeOrderMail(notification(u"notification-fr.eml"_s)));

    // A field with no text comes out as a single blank (slots 16, 24, 33). Amount slots have lost
    // their currency, and slot 39 holds the bare code taken from the price.
    const OrderSlots expected = {
        u"2024031512345 "_s,
        u"48213 "_s,
        u"claire.martin@exemple.fr "_s,
        u"ventes@ostrel.fr "_s,
        u"7781 "_s,
        u"Kadrun Pro 3 "_s,
        u"49.00 "_s,
        u"EUR "_s,
        u"0.00 "_s,
        u"L\u2019Atelier Martin "_s,
        u"MARTIN "_s,
        u"Claire "_s,
        u"12, rue du Faubourg Saint-Antoine, b\u00E2timent C, escalier 2 "_s,
        u"Bo\u00EEte 14 "_s,
        u"75011 "_s,
        u"Paris "_s,
        u" "_s,
        u"France "_s,
        u"+33 1 23 45 67 89 "_s,
        u"Fran\u00E7ais "_s,
        u"15/03/2024 "_s,
        u"14:32:07 "_s,
        u"192.0.2.44 "_s,
        u"box-44.example.net "_s,
        u" "_s,
        u"12 (faible risque) "_s,
        u"RAS "_s,
        u"https://www.ruroded.example/scoring "_s,
        u"https://www.google.fr/ "_s,
        u"Mozilla/5.0 (X11; Linux x86_64; rv:122.0) Gecko/20100101 Firefox/122.0 "_s,
        u"49.00 "_s,
        u"0.00 "_s,
        u"Carte bancaire "_s,
        u" "_s,
        u"0.00 "_s,
        u"2.45 "_s,
        u"46.55 "_s,
        u"Mme "_s,
        u"0.00 "_s,
        u"EUR"_s};
    // Checking slot by slot with QVERIFY2 names the failing slot and its actual text in the
    // message.
    for (int slot = 0; slot < OrderMailLayout::SlotCount; ++slot)
        QVERIFY2(values[slot] == expected[slot],
                 qPrintable(u"slot %1: '%2'"_s.arg(slot).arg(values[slot])));
    // French notifications report the code VF, and labels holds the French table.
    QCOMPARE(parser.currentLayout().code(), u"VF"_s);
    QCOMPARE(labels[0], u"REFERENCE VENTE     :"_s);
    QCOMPARE(labels[39], u"PRODUIT TARIF #     :"_s);
}

void TestOrderMailParser::englishNotification()
{
    OrderMailParser parser(values, labels);
    QVERIFY(parser.RecognizeOrderMail(notification(u"notification-en.eml"_s)));

    const OrderSlots expected = {u"2024031698765 "_s,
                                 u"48213 "_s,
                                 u"john.smith@example.com "_s,
                                 u"sales@ostrel.fr "_s,
                                 u"7782 "_s,
                                 u"Kadrun Pro 3 (English) "_s,
                                 u"52.00 "_s,
                                 u"USD "_s,
                                 u"0.00 "_s,
                                 u"Smith & Sons Ltd "_s,
                                 u"SMITH "_s,
                                 u"John "_s,
                                 u"1600 Pennsylvania Avenue North West, Suite 400 "_s,
                                 u" "_s,
                                 u"20500 "_s,
                                 u"Washington "_s,
                                 u"DC "_s,
                                 u"United States "_s,
                                 u"+1 202 555 0143 "_s,
                                 u"English "_s,
                                 u"16/03/2024 "_s,
                                 u"09:05:41 "_s,
                                 u"198.51.100.7 "_s,
                                 u"host-7.example.com "_s,
                                 u" "_s,
                                 u"35 (medium risk) "_s,
                                 u" "_s,
                                 u"https://www.ruroded.example/scoring "_s,
                                 u"https://duckduckgo.com/ "_s,
                                 u"Mozilla/5.0 (Windows NT 10.0; Win64; x64) "_s,
                                 u"52.00 "_s,
                                 u"0.00 "_s,
                                 u"Credit card "_s,
                                 u" "_s,
                                 u"0.00 "_s,
                                 u"2.60 "_s,
                                 u"49.40 "_s,
                                 u"Mr "_s,
                                 u"0.00 "_s,
                                 u"USD"_s};
    for (int slot = 0; slot < OrderMailLayout::SlotCount; ++slot)
        QVERIFY2(values[slot] == expected[slot],
                 qPrintable(u"slot %1: '%2'"_s.arg(slot).arg(values[slot])));
    // The English layout reports US as its code, even though forCode also accepts EN.
    QCOMPARE(parser.currentLayout().code(), u"US"_s);
    QCOMPARE(labels[0], u"PURCHASE #        :"_s);
    QCOMPARE(labels[39], u"PRODUCT PRICE #   :"_s);
}

// One slot (the last name) cut out of small texts. "kept" is what the slot held before:
// a label pair that is not usable leaves it untouched.
void TestOrderMailParser::extraction_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    const QString nom = NomLabel;
    const QString prenom = PrenomLabel;

    QTest::newRow("one line") << nom + u" Dupont\r\n"_s + prenom + u" Jean"_s << u"Dupont "_s;
    QTest::newRow("nothing before the next label") << nom + u" \r\n"_s + prenom << u" "_s;
    // The character right after the start label is skipped unread. With the value glued to the
    // colon, "Dupont" therefore loses its first letter and becomes "upont" plus the appended
    // blank.
    QTest::newRow("glued to the colon") << nom + u"Dupont\r\n"_s + prenom << u"upont "_s;
    // Only blanks are trimmed, at both ends: "    Dupont   " loses one skipped blank, then the
    // rest, and gets one blank appended.
    QTest::newRow("blanks around it") << nom + u"    Dupont   "_s + prenom << u"Dupont "_s;
    // Each CRLF pair is deleted with nothing put in its place, so " Du \r\n pont" keeps both inner
    // blanks and becomes "Du  pont ".
    QTest::newRow("two lines joined, inner blanks kept")
        << nom + u" Du \r\n pont\r\n"_s + prenom << u"Du  pont "_s;
    // Blank trimming stops at the final CRLF, which is removed afterwards. The two blanks it
    // shielded therefore remain, followed by the appended blank.
    QTest::newRow("blanks before the line end stay")
        << nom + u" Dupont  \r\n"_s + prenom << u"Dupont   "_s;
    QTest::newRow("lone CR and LF stay") << nom + u" a\rb\nc\r\n"_s + prenom << u"a\rb\nc "_s;
    // CRLF pairs are removed in a single pass over the text. In "a\r\r\n\nb", deleting the inner
    // pair joins a new CR and LF that stays, giving "a\r\nb ".
    QTest::newRow("CRLF pairs deleted in one pass")
        << nom + u" a\r\r\n\nb\r\n"_s + prenom << u"a\r\nb "_s;
    // Tabs are not trimmed: the skipped character is the leading blank, and both tabs stay in the
    // value.
    QTest::newRow("tabs are not blanks") << nom + u" \tDupont\t"_s + prenom << u"\tDupont\t "_s;
    // The value starts at the first start label and runs to the end label after it, so a second
    // start label and its text become part of the value.
    QTest::newRow("first start label wins")
        << nom + u" Durand\r\n"_s + nom + u" Dupont\r\n"_s + prenom
        << u"Durand"_s + nom + u" Dupont "_s;
    // Here the end label's first occurrence comes before the start label, which makes the pair
    // unusable, so slot 10 keeps "kept".
    QTest::newRow("end label only before the value")
        << prenom + u" Jean\r\n"_s + nom + u" Dupont\r\n"_s << u"kept"_s;
    QTest::newRow("end label glued to the start label") << nom + prenom << u"kept"_s;
    // The start label closes the text and the end label only comes before it, so nothing is cut.
    QTest::newRow("start label ends the text") << prenom + nom << u"kept"_s;
    QTest::newRow("no start label") << prenom + u" Jean"_s << u"kept"_s;
    QTest::newRow("no end label") << nom + u" Dupont\r\n"_s << u"kept"_s;
    QTest::newRow("lower-case label")
        << u"nom                 : Dupont\r\n"_s + prenom << u"kept"_s;
    QTest::newRow("empty text") << QString() << u"kept"_s;
}

void TestOrderMailParser::extraction()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    OrderMailParser parser(values, labels);
    // The slot is preset so that an unusable pair shows as untouched content rather than as an
    // empty string.
    values[10] = u"kept"_s;
    parser.ExtractOrderField(NomLabel, PrenomLabel, text, 10);
    QCOMPARE(values[10], expected);
    // The start label is recorded even when the pair is unusable, as the "kept" rows show.
    QCOMPARE(labels[10], NomLabel);
}

// The amounts lose their currency code; the reference unit price gives its code to the sale.
void TestOrderMailParser::amountsAndCurrency_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("written"); // null: the slot's labels are missing
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("currency"); // slot 39 held "GBP" before

    // For the price slot, the last three characters of the value become the currency code in slot
    // 39: "12.50 EUR" leaves "12.50 " and "12.50EUR" leaves "12.50".
    QTest::newRow("price with currency")
        << 6 << QString() << u"12.50 EUR"_s << u"12.50 "_s << u"EUR"_s;
    QTest::newRow("price glued to its currency")
        << 6 << QString() << u"12.50EUR"_s << u"12.50"_s << u"EUR"_s;
    // A four-character value such as "0.00" is kept whole with its blank, and slot 39 keeps "GBP".
    QTest::newRow("price of four characters")
        << 6 << QString() << u"0.00"_s << u"0.00 "_s << u"GBP"_s;
    QTest::newRow("price without currency") << 6 << QString() << u"10.00"_s << u"10"_s << u".00"_s;
    QTest::newRow("blank price") << 6 << QString() << u""_s << u" "_s << u"GBP"_s;
    // With no labels in the text, the slot's earlier content is still split: "5.00 USD " gives
    // "5.00 " and passes "USD" on.
    QTest::newRow("missing price, earlier content split")
        << 6 << u"5.00 USD "_s << QString() << u"5.00 "_s << u"USD"_s;
    // Shipping and the other amount slots lose their currency code in the same way, but they never
    // pass it on to slot 39.
    QTest::newRow("shipping with currency")
        << 8 << QString() << u"3.00 EUR"_s << u"3.00 "_s << u"GBP"_s;
    QTest::newRow("shipping of four characters")
        << 8 << QString() << u"0.00"_s << u"0.00 "_s << u"GBP"_s;
    QTest::newRow("shipping without currency")
        << 8 << QString() << u"10.00"_s << u"10"_s << u"GBP"_s;
    QTest::newRow("other vendors") << 38 << QString() << u"1.5 EUR"_s << u"1.5 "_s << u"GBP"_s;
    QTest::newRow("net to receive") << 36 << QString() << u"46.55 EUR"_s << u"46.55 "_s << u"GBP"_s;
    // Slots that are not amounts keep their text whole, currency-looking tail included.
    QTest::newRow("company is not an amount")
        << 9 << QString() << u"3.00 EUR"_s << u"3.00 EUR "_s << u"GBP"_s;
    QTest::newRow("customer currency is not an amount")
        << 7 << QString() << u"EUR"_s << u"EUR "_s << u"GBP"_s;
}

void TestOrderMailParser::amountsAndCurrency()
{
    QFETCH(int, slot);
    QFETCH(QString, before);
    QFETCH(QString, written);
    QFETCH(QString, expected);
    QFETCH(QString, currency);
    const OrderMailLayout &layout = OrderMailLayout::french();
    // A null written value gives no text at all, so neither label is found.
    const QString text = written.isNull() ? QString()
                                          : layout.startLabel(slot) + u' ' + written + u"\r\n"_s +
                                                layout.endLabel(slot);
    OrderMailParser parser(values, labels);
    values[slot] = before;
    // Slot 39 is preset so that a currency that is not passed on shows as "GBP" left in place.
    values[39] = u"GBP"_s;
    parser.ExtractOrderField(layout.startLabel(slot), layout.endLabel(slot), text, slot);
    QCOMPARE(values[slot], expected);
    QCOMPARE(values[39], currency);
}

void TestOrderMailParser::refusedTexts_data()
{
    QTest::addColumn<QString>("text");
    const QString french = notification(u"notification-fr.eml"_s);
    const QString english = notification(u"notification-en.eml"_s);

    QTest::newRow("empty") << QString();
    QTest::newRow("ordinary mail") << u"Bonjour,\r\nLa r\u00E9union est report\u00E9e.\r\n"_s;
    // Lower-casing the mail removes every label, since matching is case-sensitive.
    QTest::newRow("labels in lower case") << french.toLower();
    // One unusable label pair is enough to refuse the French layout.
    QTest::newRow("one French label missing")
        << QString(french).remove(u"CODE POSTAL         : 75011\r\n"_s);
    QTest::newRow("English product name end without its blank")
        << QString(english).replace(u"QUANTITY          : 1"_s, u"QUANTITY          :1"_s);
    // The quoted line puts the first occurrence of that end label before its start label.
    QTest::newRow("end label quoted before its start label")
        << u"> NOM                 : DURAND\r\n"_s + french;
    // The first half is French and the rest English, so neither layout finds all its label pairs.
    QTest::newRow("halves of two layouts")
        << french.left(french.indexOf(u"SOCIETE")) + english.mid(english.indexOf(u"COMPANY"));
}

void TestOrderMailParser::refusedTexts()
{
    QFETCH(QString, text);
    OrderMailParser parser(values, labels);
    QVERIFY(!parser.RecognizeOrderMail(text));
    // After a refusal, the English layout is the current one and its labels are in labels.
    QCOMPARE(parser.currentLayout().code(), u"US"_s);
    QCOMPARE(labels[10], u"LASTNAME          :"_s);
}

void TestOrderMailParser::frenchIsTriedFirst()
{
    OrderMailParser parser(values, labels);
    // The English mail comes first in the text, yet the French layout is tried first and succeeds,
    // so the French values are taken.
    const QString both =
        notification(u"notification-en.eml"_s) + notification(u"notification-fr.eml"_s);
    QVERIFY(parser.RecognizeOrderMail(both));
    QCOMPARE(parser.currentLayout().code(), u"VF"_s);
    QCOMPARE(values[10], u"MARTIN "_s);
}

// A notification whose reference price carries no currency is an order only once an
// earlier one has given a currency.
void TestOrderMailParser::currencyCarriesOverToTheNextNotification()
{
    // Without its currency the price reads " 52.0". After the skipped blank that leaves four
    // characters, which give no currency code.
    const QString noCurrency =
        notification(u"notification-en.eml"_s)
            .replace(u"REF UNIT PRICE    : 52.00 USD"_s, u"REF UNIT PRICE    : 52.0"_s);
    OrderMailParser parser(values, labels);
    // Refused, and slot 39 stays empty, while no earlier notification has supplied a currency.
    QVERIFY(!parser.RecognizeOrderMail(noCurrency));
    QVERIFY(values[39].isEmpty());

    QVERIFY(parser.RecognizeOrderMail(notification(u"notification-fr.eml"_s)));
    // The French mail left "EUR" in slot 39, and this price gives none of its own, so the code
    // stays and the mail is accepted.
    QVERIFY(parser.RecognizeOrderMail(noCurrency));
    QCOMPARE(values[6], u"52.0 "_s);
    QCOMPARE(values[39], u"EUR"_s);
}

void TestOrderMailParser::emptyTextSwitchesTheLabelsOnly()
{
    OrderMailParser parser(values, labels);
    QVERIFY(parser.RecognizeOrderMail(notification(u"notification-fr.eml"_s)));
    // An empty text with code EN switches the labels and the current layout. Every slot below
    // CurrencySlot ends up empty, while the currency slot stays.
    parser.ParseOrderMail(QString(), u"EN");
    for (int slot = 0; slot < OrderMailLayout::CurrencySlot; ++slot)
        QVERIFY(values[slot].isEmpty());
    QCOMPARE(values[39], u"EUR"_s);
    QCOMPARE(labels[5], u"PRODUCT NAME      :"_s);
    QCOMPARE(parser.currentLayout().code(), u"US"_s);
}

// A forwarded copy quoting the first label ahead of the real one: the copy's value is
// taken, up to the real end label.
void TestOrderMailParser::earlierQuotedLabelIsTaken()
{
    OrderMailParser parser(values, labels);
    // The prepended line gives the first start label an earlier occurrence. The value therefore
    // runs from there to the real end label and takes in the mail's opening lines with their CRLF
    // pairs removed.
    const QString forwarded =
        u"REFERENCE VENTE     : 2023000000001\r\n"_s + notification(u"notification-fr.eml"_s);
    QVERIFY(parser.RecognizeOrderMail(forwarded));
    QVERIFY2(values[0].startsWith(u"2023000000001Bonjour,"_s), qPrintable(values[0]));
    QCOMPARE(values[1], u"48213 "_s);
}

void TestOrderMailParser::cutValueHasNoTrailingBlank()
{
    // cutValue appends no blank of its own. The blank in "Dupont " is the one that stood before
    // the final CRLF, and it survives because trimming stops at that CRLF.
    const QString twoLines = NomLabel + u" Du\r\npont \r\n"_s + PrenomLabel;
    QCOMPARE(OrderMailParser::cutValue(twoLines, NomLabel, PrenomLabel),
             std::optional<QString>(u"Dupont "_s));
    const QString padded = NomLabel + u" Dupont  "_s + PrenomLabel;
    QCOMPARE(OrderMailParser::cutValue(padded, NomLabel, PrenomLabel),
             std::optional<QString>(u"Dupont"_s));
    // With the end label first, cutValue gives an empty optional rather than an empty string.
    const QString reversed = PrenomLabel + NomLabel;
    QVERIFY(!OrderMailParser::cutValue(reversed, NomLabel, PrenomLabel));
}

// Runs the tests without constructing an application object.
QTEST_APPLESS_MAIN(TestOrderMailParser)
#include "tst_ordermailparser.moc"

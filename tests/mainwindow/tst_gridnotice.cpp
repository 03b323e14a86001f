/*
 * Checks the sentence that replaces the sales grid when it shows no sale, first as text and then
 * in the main window. SalesGridNotice::text builds that sentence from a phrase table, a reason and
 * a SalesFilter. The table comes either from the built-in French texts or from a phrase file,
 * loaded by phrasesOf. The window tests use MainWindowFixture: they seed sales and settings before
 * open(), then drive the month ribbon and commands and watch the grid and notice trade places.
 */
#include "tst_frmmain_fixture.h"

#include "CommandRegistry.h"
#include "MonthRibbon.h"
#include "PhraseFile.h"
#include "SalesGridNotice.h"
#include "cBugList.h"

#include <QComboBox>
#include <QLabel>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeView>

using namespace Qt::StringLiterals;
using Reason = SalesGridNotice::Reason;
// Registering SalesFilter as a metatype lets it serve as a QTest data column and be read back with
// QFETCH.
Q_DECLARE_METATYPE(SalesFilter)

// The sentence in the sales grid's place when the grid shows no sale.
class TestGridNotice : public QObject
{
    Q_OBJECT
private slots:
    void sentences_data();
    void sentences();
    void markersAreFilledOnce();
    void windowShowsTheSentenceInTheGridsPlace();
    void firstStartSaysHowSalesComeIn();
};

namespace {
// The expected texts show the mapping. Month 0 to 11 picks January to December, and 12 means every
// month with an empty year. Channel 0 is other sales, 1 is Ruroded! sales and 2 is every channel.
SalesFilter filter(int month, const QString &year, int channel)
{
    SalesFilter f;
    f.month = month;
    f.year = year;
    f.channel = channel;
    return f;
}

// The language names a .lng file found relative to KADRUN_TEST_DATA.
PhraseTable phrasesOf(const QString &language)
{
    PhraseTable table;
    if (language.isEmpty()) {
        table.LoadDefaultPhrases();
    } else {
        const QString path = qEnvironmentVariable("KADRUN_TEST_DATA") + u"/../../data/Langues/"_s +
                             language + u".lng"_s;
        const auto loaded = PhraseFile::LoadPhraseFile(path, table);
        // A failed read and a file that yields no phrase both stop the whole run, so a missing
        // file is never mistaken for a wrong sentence.
        if (!loaded || *loaded == 0)
            qFatal("cannot read %s", qPrintable(path));
    }
    return table;
}
} // namespace

void TestGridNotice::sentences_data()
{
    QTest::addColumn<QString>("language"); // empty: the built-in French texts
    QTest::addColumn<int>("reason");
    QTest::addColumn<SalesFilter>("filter");
    QTest::addColumn<QString>("expected");
    // The reason is stored as an int because the data column holds int; sentences() casts it back
    // to Reason.
    const auto row = [](const char *name, const QString &language, Reason reason,
                        const SalesFilter &f, const QString &expected) {
        QTest::newRow(name) << language << int(reason) << f << expected;
    };
    row("a month, Ruroded! sales", {}, Reason::NoSaleSelected, filter(2, u"2026"_s, 1),
        u"Aucune vente en mars 2026 (ventes Ruroded!)"_s);
    row("a month, every channel", {}, Reason::NoSaleSelected, filter(11, u"2005"_s, 2),
        u"Aucune vente en décembre 2005 (toutes les ventes)"_s);
    row("every month, other sales", {}, Reason::NoSaleSelected, filter(12, {}, 0),
        u"Aucune vente, tous mois confondus (autres ventes)"_s);
    row("French file", u"Francais"_s, Reason::NoSaleSelected, filter(7, u"2024"_s, 0),
        u"Aucune vente en aout 2024 (autres ventes)"_s);
    row("English file keeps the month's capital", u"English"_s, Reason::NoSaleSelected,
        filter(2, u"2026"_s, 1), u"No sales in March 2026 (Ruroded! sales)"_s);
    row("Spanish file", u"Spanish"_s, Reason::NoSaleSelected, filter(0, u"2026"_s, 2),
        u"Ninguna venta en enero de 2026 (todas las ventas)"_s);
    row("English, every month", u"English"_s, Reason::NoSaleSelected, filter(12, {}, 1),
        u"No sales in any month (Ruroded! sales)"_s);
    row("no sale at all names the Actions menu", {}, Reason::NoSaleYet, filter(12, {}, 2),
        u"Aucune vente pour l'instant : importez les e-mails de commande de la boutique Ruroded! "
        "ou ajoutez une vente à la main (menu Actions), ou déposez un de ces e-mails sur cette "
        "fenêtre."_s);
    row("no sale at all, Spanish", u"Spanish"_s, Reason::NoSaleYet, filter(3, u"2026"_s, 1),
        u"Todavía no hay ventas: importe los correos de pedido de la tienda Ruroded! o añada una "
        "venta a mano (menú Acciones), o suelte uno de esos correos en esta ventana."_s);
    row("sales shown: nothing to say", {}, Reason::None, filter(2, u"2026"_s, 1), QString());
}

void TestGridNotice::sentences()
{
    QFETCH(QString, language);
    QFETCH(int, reason);
    QFETCH(SalesFilter, filter);
    QFETCH(QString, expected);
    QCOMPARE(SalesGridNotice::text(phrasesOf(language), Reason(reason), filter), expected);
}

// Trace of the first compare. The list fills %1 to %4 in order, so %2 becomes "%4", %3 becomes "x"
// and %4 becomes "y". The inserted "%4" is not filled again. %9 has no value and stays, and so
// does the bare "100%".
void TestGridNotice::markersAreFilledOnce()
{
    // A month name or channel holding a marker is shown as it is.
    QCOMPARE(
        SalesGridNotice::fillMarkers(u"%2 %3 (%4) %9 100%"_s, {u"%3"_s, u"%4"_s, u"x"_s, u"y"_s}),
        u"%4 x (y) %9 100%"_s);
    // A phrase file written before these sentences existed: the built-in texts stand in.
    PhraseTable old = phrasesOf(u"English"_s);
    // Only the notice sentences are emptied, so the month name still comes from the English file
    // inside the built-in French frame.
    for (int i = Labels::NoSaleInMonth; i <= Labels::NoSaleYet; ++i)
        old.LabelPhrases[i].clear();
    QCOMPARE(SalesGridNotice::text(old, Reason::NoSaleSelected, filter(1, u"2026"_s, 0)),
             u"Aucune vente en february 2026 (autres ventes)"_s);
    // A phrase file without the month's name: no crash, the rest still reads.
    PhraseTable damaged = phrasesOf({});
    damaged.LabelPhrases[99].clear();
    QCOMPARE(SalesGridNotice::text(damaged, Reason::NoSaleSelected, filter(2, u"2026"_s, 2)),
             u"Aucune vente en  2026 (toutes les ventes)"_s);
}

void TestGridNotice::windowShowsTheSentenceInTheGridsPlace()
{
    MainWindowFixture f;
    // There is a January sale on channel 1 and a March sale on channel 0, which leaves February
    // empty on every channel.
    f.addSales({{u"20260105"_s, u"1"_s, u"Martin"_s}, {u"20260310"_s, u"0"_s, u"Durand"_s}});
    // The stored year makes the ribbon and the filter start on 2026, where the seeded sales are.
    f.settings->storeText(Settings::YearText, u"2026"_s);
    FrmMain &w = f.open();
    w.show();
    QVERIFY(w.grid()->isVisible());
    QVERIFY(!w.gridNotice()->isVisible());
    QCOMPARE(w.salesList().noticeReason(), Reason::None);
    QCOMPARE(w.monthRibbon()->yearList()->currentText(), u"2026"_s);

    QTest::mouseClick(w.monthRibbon()->button(1), Qt::LeftButton); // February: nothing
    QVERIFY(!w.grid()->isVisible());
    QVERIFY(w.gridNotice()->isVisible());
    QCOMPARE(w.gridNotice()->text(), u"Aucune vente en février 2026 (toutes les ventes)"_s);
    QCOMPARE(w.gridNotice()->geometry(), w.grid()->geometry()); // the grid's place

    QTest::mouseClick(w.monthRibbon()->button(2), Qt::LeftButton); // March: Durand
    QVERIFY(w.grid()->isVisible());
    QVERIFY(!w.gridNotice()->isVisible());
    // Durand was sold on channel 0, so limiting March to Ruroded! sales empties the grid.
    w.commands().item(u"VENTERURODED"_s)->trigger(); // March, Ruroded! sales: nothing
    QVERIFY(w.gridNotice()->isVisible());
    QCOMPARE(w.gridNotice()->text(), u"Aucune vente en mars 2026 (ventes Ruroded!)"_s);
    // Another language: the sentence follows without a new read.
    f.ctx.phrases = phrasesOf(u"English"_s);
    // The text is rebuilt from ctx.phrases under the reason already kept, with no new read of the
    // sales.
    w.salesList().refreshNoticeText();
    QCOMPARE(w.gridNotice()->text(), u"No sales in March 2026 (Ruroded! sales)"_s);

    // The help pane still covers the list area, sentence included.
    w.commands().item(u"HELPTOPICS"_s)->trigger();
    QVERIFY(w.helpPane()->isVisible());
    QVERIFY(w.helpPane()->geometry().contains(w.gridNotice()->geometry()));
}

void TestGridNotice::firstStartSaysHowSalesComeIn()
{
    MainWindowFixture f;
    // A stored month does not matter: with no sale in the database the reason is NoSaleYet, not
    // NoSaleSelected.
    f.settings->storeText(Settings::Month, u"4"_s); // even with a month chosen
    FrmMain &w = f.open();
    w.show();
    QVERIFY(!w.grid()->isVisible());
    QVERIFY(w.gridNotice()->isVisible());
    QCOMPARE(w.salesList().noticeReason(), Reason::NoSaleYet);
    QVERIFY(w.gridNotice()->text().startsWith(u"Aucune vente pour l'instant"_s));
    // No year stored and no sale: the list shows the current year the filter uses.
    QCOMPARE(w.monthRibbon()->yearList()->currentText(), u"2026"_s);

    // The first sale, by hand or by import: the grid comes back with it.
    f.addSales({{u"20260501"_s, u"0"_s, u"Martin"_s}});
    // The sale was written through a separate SalesDatabase, so the window only sees it after this
    // refresh.
    w.RefreshSalesGrid();
    QVERIFY(w.grid()->isVisible());
    QVERIFY(!w.gridNotice()->isVisible());
    QCOMPARE(w.salesList().rowCount(), 3);
}

// QTEST_MAIN creates the application and runs each private slot in turn.
QTEST_MAIN(TestGridNotice)
#include "tst_gridnotice.moc"

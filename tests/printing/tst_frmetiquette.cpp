// The envelope window: its types and offsets kept per type, the address from a sale, the
// simple and multiple modes, and the envelopes written as PDF pages.

#include "FrmEtiquette.h"
#include "PdfText.h"
#include "WindowTestContext.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

// Each test starts in a fresh context (init) and closes it (cleanup). That context provides the
// ctx, settings, database and home folder used here, plus answer and shown for the dialogs.
class TestFrmEtiquette : public QObject, private WindowTestContext
{
    Q_OBJECT

    qint64 addSale(const QString &lastName, const QString &state, const QString &company = {})
    {
        Sale sale;
        sale[Sale::Societe] = company;
        sale[Sale::Nom] = lastName;
        // The padded first name shows how loading from a sale treats spaces: the result "Smith
        // Anne" keeps a double space between the names.
        sale[Sale::Prenom] = u" Anne "_s;
        sale[Sale::Adresse1] = u"3 rue Haute"_s;
        sale[Sale::CodePostal] = u"75001"_s;
        sale[Sale::Ville] = u"Paris"_s;
        sale[Sale::EtatProvince] = state;
        sale[Sale::Pays] = u"France"_s;
        sale[Sale::DateAchat] = u"20260310"_s;
        // Returns the id of the stored sale, which the tests then load by.
        return database->sales().addSale(sale).value;
    }

    // Lines is turned into a QStringList so that QCOMPARE prints both sides when they differ.
    static QStringList texts(const EnvelopeLayout::Lines &lines)
    {
        return QStringList(lines.begin(), lines.end());
    }

private slots:
    void init() { freshContext(); }

    void cleanup() { endContext(); }

    void opensOnStoredOrDefaultChoices()
    {
        FrmEtiquette window(*ctx, *settings, *database);
        QCOMPARE(window.windowTitle(), u"Imprimer les coordonnées du client  "_s);
        QCOMPARE(window.modeLabel()->text(), u"Mode d'impression multiple"_s); // the default mode
        QCOMPARE(window.horizontalList()->currentText(), u"14"_s);
        QCOMPARE(window.verticalList()->currentText(), u"06"_s);
        // A 23 cm type lists 24 horizontal offsets, from 00 to 23.
        QCOMPARE(window.horizontalList()->count(), 24);
        QCOMPARE(texts(window.lines()), QStringList(6, u" "_s));
        // The envelope keeps its shape; the block stands at 14/23 and 6/12 of it.
        const QFrame *envelope = window.envelope();
        // Width over height is within 0.5 of 23/12, allowing for rounding to whole pixels.
        QVERIFY(qAbs(envelope->width() * 12.0 / envelope->height() - 23.0) < 0.5);
        QCOMPARE(window.addressBlock()->pos(),
                 QPoint(14 * envelope->width() / 23, 6 * envelope->height() / 12));

        // The chosen type is stored, so the next window opens on type 1, whose vertical list ends
        // at 13 (the 13,5 tag).
        window.selectType(1);
        FrmEtiquette simple(*ctx, *settings, *database, FrmEtiquette::Mode::OneAddress);
        QCOMPARE(simple.modeLabel()->text(), u"Mode d'impression simple"_s);
        QCOMPARE(simple.verticalList()->itemText(simple.verticalList()->count() - 1), u"13"_s);
        QCOMPARE(simple.verticalList()->currentText(), u"08"_s);
    }

    void offsetsAreKeptPerType()
    {
        FrmEtiquette window(*ctx, *settings, *database);
        window.chooseOffset(true, 5);
        window.chooseOffset(false, 2);
        // Offsets are stored as two-digit text under keys ending in the type number, 0 here.
        QCOMPARE(settings->value(u"Impression"_s, u"Left0"_s), u"05"_s);
        QCOMPARE(settings->value(u"Impression"_s, u"Top0"_s), u"02"_s);
        QCOMPARE(window.addressBlock()->x(), 5 * window.envelope()->width() / 23);

        // Type 4 has offsets of its own (horizontal 18); going back to type 0 brings back 05 and
        // 02.
        window.selectType(4);
        QCOMPARE(window.horizontalList()->currentText(), u"18"_s);
        QCOMPARE(settings->storedText(Settings::EnvelopeKind), u"4"_s);
        window.selectType(0);
        QCOMPARE(window.horizontalList()->currentText(), u"05"_s);
        QCOMPARE(window.verticalList()->currentText(), u"02"_s);
    }

    void fillsLinesFromSaleOrCustomer()
    {
        const qint64 sale = addSale(u"Smith"_s, u"Texas"_s, u"Ostrel"_s);
        FrmEtiquette window(*ctx, *settings, *database);
        // The company comes first and the state shares a line with the country, which leaves the
        // last line empty.
        QVERIFY(window.ChargerAdresseVente(sale));
        QCOMPARE(texts(window.lines()),
                 (QStringList{u"Ostrel"_s, u"Smith  Anne"_s, u"3 rue Haute"_s, u"75001 Paris"_s,
                              u"Texas - France"_s, u""_s}));
        // An unknown id still returns true but empties all six lines.
        QVERIFY(window.ChargerAdresseVente(sale + 100)); // gone: every line empty
        QCOMPARE(texts(window.lines()), QStringList(6));

        FrmEtiquette customer(*ctx, *settings, *database);
        // Filled from a customer, the two unused lines keep the window's starting blanks, unlike
        // the sale path above.
        customer.RechargerInfoEtiquette2({{},
                                          u"Durand"_s,
                                          u"Marie"_s,
                                          u"1 place Bellecour"_s,
                                          {},
                                          u"69002"_s,
                                          u"Lyon"_s,
                                          {},
                                          u"France"_s});
        QCOMPARE(texts(customer.lines()),
                 (QStringList{u"Durand Marie"_s, u"1 place Bellecour"_s, u"69002 Lyon"_s,
                              u"France"_s, u" "_s, u" "_s}));
    }

    void multipleModeAsksThenPrintsEachCustomer()
    {
        addSale(u"Durand"_s, {});
        addSale(u"Zola"_s, u"Ile"_s);
        addSale(u"Durand"_s, {}); // the same customer again

        FrmEtiquette window(*ctx, *settings, *database);
        // The ids are given in this order, and the pages below follow it: Durand on the first page
        // and Zola on the second.
        window.setCustomerSales({3, 2});
        // Answering "Non" to the question stops the print, so the question is the only message
        // shown.
        answer(u"Non"_s);
        window.print(); // refused: nothing printed, nothing said
        QCOMPARE(
            shown(),
            QStringList{u"Voulez vous réellement imprimer les enveloppes de tous les clients ?"_s});

        const QString pdf = home + u"/enveloppes.pdf"_s;
        QVERIFY(window.writePdf(pdf));
        const PdfText text = PdfText::read(pdf);
        QVERIFY2(text.error.isEmpty(), qPrintable(text.error));
        QCOMPARE(text.pages.size(), 2);
        // Words are sorted into pages by the page index that PdfText gives them.
        QStringList perPage[2];
        for (const PdfWord &word : text.words)
            perPage[word.page] << word.text;
        QVERIFY(perPage[0].contains(u"Durand"_s) && !perPage[0].contains(u"Zola"_s));
        QVERIFY(perPage[1].contains(u"Zola"_s) && !perPage[1].contains(u"Durand"_s));
        QVERIFY(perPage[1].contains(u"Ile"_s));
    }

    void simpleModeWritesTheLinesShown()
    {
        const qint64 sale = addSale(u"Durand"_s, {});
        FrmEtiquette window(*ctx, *settings, *database, FrmEtiquette::Mode::OneAddress);
        window.ChargerAdresseVente(sale);
        window.chooseOffset(true, 2);
        const QString pdf = home + u"/enveloppe.pdf"_s;
        QVERIFY(window.writePdf(pdf));
        const PdfText text = PdfText::read(pdf);
        QCOMPARE(text.pages.size(), 1);
        const PdfWord *name = text.find(u"Durand"_s);
        QVERIFY(name);
        // An offset of 2 is 2 * 240 layout pixels at 600 per inch, which is 57.6 points from the
        // left edge.
        QVERIFY(qAbs(name->xMin - 2 * 240 * 72 / 600.0) < 2);

        answer(u"OK"_s);
        // Writing into a folder that does not exist fails, and a message starting with "Le fichier
        // " is shown; its dialog is answered with OK.
        QVERIFY(!window.writePdf(home + u"/absent/enveloppe.pdf"_s));
        QVERIFY(shown().last().startsWith(u"Le fichier "_s));
    }

    // tests/screenshots/printing.sh runs this under Xvfb.
    void screenshots()
    {
        const QString folder = qEnvironmentVariable("KADRUN_SCREENSHOT_DIR");
        // Pictures are taken only when the folder is given in the environment.
        if (folder.isEmpty())
            QSKIP("pictures only on demand (tests/screenshots/printing.sh)");
        const qint64 sale = addSale(u"Smith"_s, u"Texas"_s, u"Ostrel"_s);
        FrmEtiquette window(*ctx, *settings, *database, FrmEtiquette::Mode::OneAddress);
        window.ChargerAdresseVente(sale);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.grab().save(folder + u"/frmetiquette.png"_s));
        // This handles the preview dialog that the Apercu button opens: it resizes the dialog,
        // lets it draw, saves it and closes it by rejecting.
        interaction->answerNext([folder](QDialog &preview) {
            preview.resize(900, 700);
            QTest::qWait(500);
            preview.grab().save(folder + u"/envelope-preview.png"_s);
            return int(QDialog::Rejected);
        });
        QTest::mouseClick(window.findChild<QWidget *>(u"Apercu"_s), Qt::LeftButton);
        // The file exists only if the preview dialog really opened and the handler ran.
        QVERIFY(QFile::exists(folder + u"/envelope-preview.png"_s));
    }
};

QTEST_MAIN(TestFrmEtiquette)
#include "tst_frmetiquette.moc"

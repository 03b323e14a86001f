// The sale form's wiring: a new sale, a stored sale loaded and saved back into itself, and
// what it shares with the review window. The save's rules have tests of their own.

#include "FrmVente.h"
#include "FrmWorking.h"
#include "OrderImport.h"
#include "ReviewCandidate.h"
#include "SaleDate.h"
#include "SaleFieldGrid.h"
#include "WindowTestContext.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Counts every stored sale by walking them all with readAllSales and discarding each one. Tests
// use it to show that a save added exactly one row, or that a refused save, an Escape or a failed
// load wrote nothing.
int saleCount(SalesDatabase &database)
{
    int count = 0;
    database.sales().readAllSales([&count](Sale &&) { ++count; });
    return count;
}

// The required values of a sale, by field.
const QList<std::pair<int, QString>> RequiredValues = {
    {0, u"REF-1"_s},   {2, u"anne@example.org"_s}, {5, u"Kadrun Pro 3"_s}, {10, u"Durand"_s},
    {11, u"Anne"_s},   {12, u"3 rue Haute"_s},     {14, u"69001"_s},       {15, u"Lyon"_s},
    {17, u"France"_s}, {36, u"46.55"_s},
};

} // namespace

// The private base supplies ctx, settings, database, interaction, reviewCandidate(), answer() and
// shown(). Each test queues answer() before the action that raises a message box, then compares
// shown() with the exact message texts. freshContext in init and endContext in cleanup give every
// test its own context.
class TestFrmVente : public QObject, private WindowTestContext
{
    Q_OBJECT

    // The base's announcements of committed changes.
    std::unique_ptr<QSignalSpy> committed;

    // Builds a form over the test's context and shows it at once. Tests that load a stored sale
    // build the form themselves, so that loadSale runs before show, as in use.
    std::unique_ptr<FrmVente> openForm()
    {
        auto form = std::make_unique<FrmVente>(*ctx, *settings, *database);
        form->show();
        return form;
    }

    // A stored web-shop sale of product "Kadrun Pro 3", type "Logiciel", in dollars.
    qint64 storeSale()
    {
        // The type and product are added first because the sale stores their catalogue numbers as
        // text, not their names. The form must look these numbers up to show "Logiciel" and
        // "Kadrun Pro 3".
        const qint64 type = database->catalogue().addType(u"Logiciel"_s).value;
        const qint64 product = database->catalogue().addProduct(u"Kadrun Pro 3"_s).value;
        Sale sale;
        sale[Sale::ReferenceVente] = u"REF-7"_s;
        sale[Sale::NCompte] = u"48213"_s;
        sale[Sale::EmailDuClient] = u"claire@example.org"_s;
        sale[Sale::RefProduit] = u"7781"_s;
        sale[Sale::DesignationProduit] = QString::number(product);
        sale[Sale::Nom] = u"Martin"_s;
        sale[Sale::Prenom] = u"Claire"_s;
        sale[Sale::Adresse1] = u"12 rue Neuve"_s;
        sale[Sale::CodePostal] = u"75011"_s;
        sale[Sale::Ville] = u"Paris"_s;
        sale[Sale::Pays] = u"France"_s;
        // Stored as yyyyMMdd; the form shows it as 15/03/2024.
        sale[Sale::DateAchat] = u"20240315"_s;
        // Only the leading "12" of this score appears in the form's title.
        sale[Sale::ScoringAchat] = u"12 (faible)"_s;
        sale[Sale::NetARecevoir] = u"46.55"_s;
        sale[Sale::CiviliteClient] = u"Mme"_s;
        sale[Sale::MonnaieVente] = u"USD"_s;
        // "1" is the value that leaves the VRuroded box checked when the sale is loaded.
        sale[Sale::Partenaire] = u"1"_s;
        sale[Sale::TypeProduit] = QString::number(type);
        return database->sales().addSale(sale).value;
    }

private slots:
    void init()
    {
        // The spy is created after freshContext so that it watches this test's database.
        // committed->count() then counts only commits made in this test.
        freshContext();
        committed =
            std::make_unique<QSignalSpy>(&database->changes(), &SalesChangeSignal::salesChanged);
    }

    void cleanup() { endContext(); }

    void newSaleIsAdded()
    {
        auto form = openForm();
        SaleFieldGrid *grid = form->grid();
        // The empty form's captions come first: the default French field captions, field 10 empty
        // and the check box text.
        QCOMPARE(form->windowTitle(), u"  Gestion des produits"_s);
        QCOMPARE(grid->Libelle(0)->text(), u"Reference Vente"_s);
        QVERIFY(grid->Saisie(10)->text().isEmpty());
        QCOMPARE(form->VRuroded()->text(), u"Ruroded!"_s);
        for (const auto &[field, value] : RequiredValues)
            grid->Saisie(field)->setText(value);
        // The date field is not typed into. Clicking it opens the calendar, and the calendar's
        // clicked signal fills it. The stored DateAchat below shows this: 6 May 2024 becomes
        // "20240506".
        QTest::mouseClick(grid->Saisie(20), Qt::LeftButton);
        emit grid->Calendar1()->clicked(QDate(2024, 5, 6));
        grid->TypeProd()->setEditText(u"Logiciel"_s);
        // Unchecking the box is what makes the stored Partenaire "0" further down.
        form->VRuroded()->setChecked(false);

        // The success message is a dialog shown during the click, so its reply must be queued
        // beforehand.
        answer(u"OK"_s);
        QTest::mouseClick(form->okButton(), Qt::LeftButton);
        QCOMPARE(shown(), QStringList{u"Création réussie !"_s});
        // Exactly one commit announcement for one save. Number 1 is read back because the database
        // is fresh.
        QCOMPARE(committed->count(), 1);
        QCOMPARE(form->result(), int(QDialog::Accepted));
        QCOMPARE(saleCount(*database), 1);
        const auto sale = database->sales().readSale(1);
        QVERIFY(sale && sale.value);
        QCOMPARE(sale.value->value(u"Nom"), u"Durand"_s);
        QCOMPARE(sale.value->value(u"DateAchat"), u"20240506"_s);
        QCOMPARE(sale.value->value(u"Partenaire"), u"0"_s);
    }

    // MODIF: the stored sale in the form, then saved into the same sale number.
    void storedSaleIsLoadedAndSavedBack()
    {
        const qint64 number = storeSale();
        auto form = std::make_unique<FrmVente>(*ctx, *settings, *database);
        // loadSale returns true for a stored number and fills the grid before the window is shown.
        QVERIFY(form->loadSale(number));
        form->show();
        SaleFieldGrid *grid = form->grid();
        QCOMPARE(grid->Saisie(0)->text(), u"REF-7"_s);
        // Field 5 shows the product's name, looked up from the number stored in
        // DesignationProduit.
        QCOMPARE(grid->Saisie(5)->text(), u"Kadrun Pro 3"_s);
        QCOMPARE(grid->Saisie(20)->text(), u"15/03/2024"_s);
        QCOMPARE(grid->TypeProd()->currentText(), u"Logiciel"_s);
        QCOMPARE(grid->ListeProd()->currentText(), u"Kadrun Pro 3"_s);
        QCOMPARE(grid->ListeCiv()->currentText(), u"Mme"_s);
        // All eight currency labels repeat the sale's MonnaieVente.
        for (int k = 0; k < 8; ++k)
            QCOMPARE(grid->SaisieMonnaie(k)->text(), u"USD"_s);
        QVERIFY(form->VRuroded()->isChecked());
        // The title joins ReferenceVente, NCompte, RefProduit and the score's leading number with
        // dashes, then adds the bracketed text.
        QCOMPARE(grid->title(), u"REF-7-48213-7781-12 [Vente chez Ruroded!]"_s);
        // The grid's draft carries the currency in field 39 as well as in the labels.
        QCOMPARE(grid->draft().fields[39], u"USD"_s);

        grid->Saisie(2)->setText(u"claire.martin@example.org"_s);
        answer(u"OK"_s);
        // Return in a field saves just as the OK button does.
        QTest::keyClick(grid->Saisie(2), Qt::Key_Return);
        QCOMPARE(shown(), QStringList{u"Mise à jour éffectuée !"_s});
        // Still one sale: the save rewrote the loaded number instead of adding a new one.
        QCOMPARE(saleCount(*database), 1);
        const auto sale = database->sales().readSale(number);
        QVERIFY(sale && sale.value);
        QCOMPARE(sale.value->value(u"EmailDuClient"), u"claire.martin@example.org"_s);
        // Fields left untouched keep their stored values through the load and save round trip.
        QCOMPARE(sale.value->value(u"DateAchat"), u"20240315"_s);
        QCOMPARE(sale.value->value(u"MonnaieVente"), u"USD"_s);
    }

    void missingSaleIsNotOpened()
    {
        auto form = std::make_unique<FrmVente>(*ctx, *settings, *database);
        answer(u"OK"_s);
        // Number 42 does not exist in the fresh database, so loadSale fails. The single message it
        // shows names the number.
        QVERIFY(!form->loadSale(42));
        QCOMPARE(shown().size(), 1);
        QVERIFY(shown().first().contains(u"42"_s));
        // 0 is the loaded sale of a form that loaded nothing, the same value the save treats as
        // "add a new sale".
        QCOMPARE(form->loadedSale(), 0);
    }

    // A missing value keeps the form open with what was typed.
    void missingValueKeepsTheForm()
    {
        auto form = openForm();
        SaleFieldGrid *grid = form->grid();
        // Only the type and product are given, so the save stops on a missing required value.
        grid->TypeProd()->setEditText(u"Logiciel"_s);
        grid->Saisie(5)->setText(u"Kadrun Pro 3"_s);
        answer(u"OK"_s);
        QTest::mouseClick(form->okButton(), Qt::LeftButton);
        QCOMPARE(shown(), QStringList{u"Veuillez renseigner la référence du produit !"_s});
        // A refused save leaves the window open with the typed text in place and nothing stored.
        QVERIFY(form->isVisible());
        QCOMPARE(grid->Saisie(5)->text(), u"Kadrun Pro 3"_s);
        QCOMPARE(saleCount(*database), 0);
    }

    // The caption layout and the type are one choice for both windows.
    void choicesSharedWithTheReview()
    {
        // The two types are listed by name, "Jeu" first, so one Down key below moves the choice to
        // "Logiciel".
        for (const QString &name : {u"Jeu"_s, u"Logiciel"_s})
            QVERIFY(database->catalogue().addType(name));
        auto form = openForm();
        // VersionL(1) switches the captions to the English layout.
        QTest::mouseClick(form->grid()->VersionL(1), Qt::LeftButton);
        QCOMPARE(form->grid()->Libelle(0)->text(), u"Purchase #"_s);
        form->grid()->TypeProd()->setFocus();
        QTest::keyClick(form->grid()->TypeProd(), Qt::Key_Down);
        // The form is destroyed before the review window is built, so the review can only see
        // choices the form stored, not its live widgets.
        form.reset();

        OrderImport import(*database, ctx->phrases, nullptr);
        FrmWorking review(*ctx, *settings, *database, import, reviewCandidate(), QString());
        QCOMPARE(review.grid()->Libelle(0)->text(), u"Purchase #"_s);
        QCOMPARE(review.grid()->TypeProd()->currentText(), u"Logiciel"_s);
        // Switching back to French from the review must also reach the next sale form.
        QTest::mouseClick(review.grid()->VersionL(0), Qt::LeftButton);
        review.close();

        auto again = openForm();
        QCOMPARE(again->grid()->Libelle(0)->text(), u"Reference Vente"_s);
        QCOMPARE(again->grid()->TypeProd()->currentText(), u"Logiciel"_s);
    }

    // The product list fills the product name as it is typed.
    void productListFillsTheName()
    {
        QVERIFY(database->catalogue().addProduct(u"Kadrun Lite"_s));
        auto form = openForm();
        SaleFieldGrid *grid = form->grid();
        QTest::mouseClick(grid->Saisie(5), Qt::LeftButton);
        // The product list's own text box is typed into, and field 5 copies the text as typed,
        // "Kad" unchanged.
        QTest::keyClicks(grid->ListeProd()->lineEdit(), u"Kad"_s);
        QCOMPARE(grid->Saisie(5)->text(), u"Kad"_s);
        // Down picks the matching catalogue entry, and field 5 follows with its full name.
        QTest::keyClick(grid->ListeProd(), Qt::Key_Down);
        QCOMPARE(grid->Saisie(5)->text(), u"Kadrun Lite"_s);
    }

    // A date typed while the calendar is open: the first key leaves the calendar for its
    // box, Enter takes the date, or says it is none and leaves the box to correct it.
    void typedDate_data()
    {
        // Rows cover each accepted separator, none at all, and single-digit day and month padded
        // to two digits ("5.3.2026" becomes "05/03/2026"). The refused rows are a lone day, an
        // impossible day and a year before 1900.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("field"); // empty: refused with message 24
        QTest::newRow("dd/mm/yyyy") << u"15/03/2026"_s << u"15/03/2026"_s;
        QTest::newRow("ddmmyyyy") << u"15032026"_s << u"15/03/2026"_s;
        QTest::newRow("d.m.yyyy") << u"5.3.2026"_s << u"05/03/2026"_s;
        QTest::newRow("d-mm-yyyy") << u"1-12-2026"_s << u"01/12/2026"_s;
        QTest::newRow("day only") << u"15"_s << QString();
        QTest::newRow("no such day") << u"31/02/2026"_s << QString();
        QTest::newRow("before 1900") << u"01/01/1899"_s << QString();
    }
    void typedDate()
    {
        QFETCH(QString, typed);
        QFETCH(QString, field);
        auto form = openForm();
        form->activateWindow();
        SaleFieldGrid *grid = form->grid();
        QTest::mouseClick(grid->Saisie(20), Qt::LeftButton);
        QVERIFY(grid->PanDate()->isVisible());
        // Clicking the date field opens PanDate and hands focus to the calendar's focus proxy, not
        // to the field.
        QCOMPARE(form->focusWidget(), grid->Calendar1()->focusProxy());
        // Each key goes to whatever has focus at that moment. The first key therefore moves focus
        // to PanDateSaisie, and the rest land there. toLatin1 is enough because every typed row is
        // plain ASCII.
        for (QChar c : typed)
            QTest::keyClick(form->focusWidget(), c.toLatin1());
        QCOMPARE(form->focusWidget(), grid->PanDateSaisie());
        QCOMPARE(grid->PanDateSaisie()->text(), typed);
        // For an accepted date, the calendar's selection already matches the typed text before
        // Enter is pressed.
        if (!field.isEmpty()) // the calendar follows
            QCOMPARE(grid->Calendar1()->selectedDate(), SaleDate::fromFieldText(field));
        // Only a refused date raises a message, so only then is a reply queued.
        if (field.isEmpty())
            answer(u"OK"_s);
        QTest::keyClick(form->focusWidget(), Qt::Key_Return);
        // Field 20 receives the padded dd/MM/yyyy text, or stays empty when the date is refused.
        QCOMPARE(grid->Saisie(20)->text(), field);
        if (field.isEmpty()) {
            QCOMPARE(shown(), QStringList{u"Veuillez renseigner la date de vente"_s});
            QVERIFY(grid->PanDate()->isVisible());
            QCOMPARE(form->focusWidget(), grid->PanDateSaisie());
            // After a refusal the whole typed text is selected in the box, so the next key
            // replaces it.
            QCOMPARE(grid->PanDateSaisie()->selectedText(), typed);
        } else {
            QVERIFY(shown().isEmpty());
            QVERIFY(!grid->PanDate()->isVisible());
            // An accepted date closes the panel and returns focus to the date field.
            QCOMPARE(form->focusWidget(), grid->Saisie(20));
        }
        QVERIFY(form->isVisible());
        // Typing on the date field itself starts a typed date too; the field stays as it is.
        grid->Saisie(20)->setFocus();
        // A digit typed on field 20 reopens the panel with that digit as its first character. This
        // happens whether the date before it was taken or refused.
        QTest::keyClick(grid->Saisie(20), Qt::Key_2);
        QVERIFY(grid->PanDate()->isVisible());
        QCOMPARE(grid->PanDateSaisie()->text(), u"2"_s);
        QCOMPARE(grid->Saisie(20)->text(), field);
    }

    // Escape closes the calendar alone; it leaves a form with typed values only when the
    // seller agrees to lose them.
    void escape_data()
    {
        QTest::addColumn<bool>("calendar");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("answer"); // empty: no question
        QTest::addColumn<bool>("closes");
        // A dash-free summary of the rows: with the calendar open, Escape only closes the calendar
        // and asks nothing, even after typing. With the calendar closed, a form with nothing typed
        // closes silently, and typed text raises the question, answered here with "Non" or "OK".
        QTest::newRow("calendar open") << true << QString() << QString() << false;
        QTest::newRow("calendar open, typed") << true << u"Durand"_s << QString() << false;
        QTest::newRow("nothing typed") << false << QString() << QString() << true;
        QTest::newRow("typed, Non") << false << u"Durand"_s << u"Non"_s << false;
        QTest::newRow("typed, Oui") << false << u"Durand"_s << u"OK"_s << true;
    }
    void escape()
    {
        QFETCH(bool, calendar);
        QFETCH(QString, typed);
        QFETCH(QString, answer);
        QFETCH(bool, closes);
        auto form = openForm();
        form->activateWindow();
        SaleFieldGrid *grid = form->grid();
        grid->Saisie(10)->setFocus();
        // The text is typed key by key, so the form counts it as typed. An empty typed column
        // sends no keys.
        QTest::keyClicks(grid->Saisie(10), typed);
        if (calendar)
            QTest::mouseClick(grid->Saisie(20), Qt::LeftButton);
        // The local QString named answer hides the base's answer(), hence the explicit this->.
        if (!answer.isEmpty())
            this->answer(answer);
        // Escape goes to the focused widget: the calendar when it is open, otherwise field 10.
        QTest::keyClick(form->focusWidget(), Qt::Key_Escape);
        QCOMPARE(shown(), answer.isEmpty() ? QStringList()
                                           : QStringList{u"Fermer la fenêtre sans enregistrer ce "
                                                         u"qui a été saisi ?"_s});
        QCOMPARE(form->isVisible(), !closes);
        // The panel is hidden in every row, whether Escape closed it or it never opened.
        QVERIFY(!grid->PanDate()->isVisible());
        // Escape never clears what was typed, even in the rows where the window closes.
        QCOMPARE(grid->Saisie(10)->text(), typed);
        // Closing the calendar returns focus to the date field.
        if (calendar)
            QCOMPARE(form->focusWidget(), grid->Saisie(20));
        QCOMPARE(saleCount(*database), 0);
    }

    // A stored sale whose type is gone: the type list is empty, not the last type chosen,
    // and the save asks for a type.
    void modificationOfASaleWithoutType()
    {
        const qint64 number = storeSale();
        QVERIFY(database->catalogue().addType(u"Jeu"_s));
        settings->storeText(Settings::SaleType, u"0"_s); // "Jeu", first by name
        Sale sale = *database->sales().readSale(number).value;
        // 99 is not a type in this catalogue, which holds only the two types added above.
        sale[Sale::TypeProduit] = u"99"_s;
        QVERIFY(database->sales().updateSale(sale));
        auto form = std::make_unique<FrmVente>(*ctx, *settings, *database);
        // Before loading, the type list shows the type remembered in the settings.
        QCOMPARE(form->grid()->TypeProd()->currentText(), u"Jeu"_s); // before the sale is loaded
        QVERIFY(form->loadSale(number));
        form->show();
        // After loading, the list is empty instead of keeping the remembered type.
        QVERIFY(form->grid()->TypeProd()->currentText().isEmpty());
        answer(u"OK"_s);
        QTest::mouseClick(form->okButton(), Qt::LeftButton);
        QCOMPARE(shown(), QStringList{u"Veuillez renseigner un type de produit !"_s});
        QVERIFY(form->isVisible());
        // The refused save left the stored sale exactly as updated above.
        QCOMPARE(*database->sales().readSale(number).value, sale);
        // Loaded, not typed: Escape closes without a question.
        QTest::keyClick(form->grid()->Saisie(0), Qt::Key_Escape);
        QVERIFY(!form->isVisible());
    }

    // Pictures of the form for a person to look at, on demand only:
    // tests/screenshots/forms.sh runs this under Xvfb.
    void screenshots()
    {
        const QString folder = qEnvironmentVariable("KADRUN_SCREENSHOT_DIR");
        // Without the folder variable the test is skipped, so normal runs write no pictures.
        if (folder.isEmpty())
            QSKIP("pictures only on demand (tests/screenshots/forms.sh)");
        ctx->DressWindow = [](QWidget *window) { window->setFont(QFont(u"Verdana"_s)); };
        const qint64 number = storeSale();
        auto form = std::make_unique<FrmVente>(*ctx, *settings, *database);
        QVERIFY(form->loadSale(number));
        form->show();
        // The grab waits until the window is exposed, then a short pause lets painting finish.
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QTest::qWait(200);
        QVERIFY(form->grab().save(folder + u"/saleform.png"_s));
        form.reset();
        auto fresh = openForm();
        QVERIFY(QTest::qWaitForWindowExposed(fresh.get()));
        QTest::mouseClick(fresh->grid()->Saisie(7), Qt::LeftButton);
        QTest::qWait(200);
        QVERIFY(fresh->grab().save(folder + u"/saleform-new.png"_s));

        // The calendar, a date typed into it, the date taken, and the question of Escape.
        fresh->activateWindow();
        SaleFieldGrid *grid = fresh->grid();
        const auto shoot = [&](const QString &name) {
            QTest::qWait(200);
            QVERIFY(fresh->grab().save(folder + u"/"_s + name));
        };
        QTest::mouseClick(grid->Saisie(20), Qt::LeftButton);
        shoot(u"saleform-calendar.png"_s);
        for (QChar c : u"15/03/2026"_s)
            QTest::keyClick(fresh->focusWidget(), c.toLatin1());
        shoot(u"saleform-calendar-typed.png"_s);
        QTest::keyClick(fresh->focusWidget(), Qt::Key_Return);
        shoot(u"saleform-typed-date.png"_s);
        // The discard question is answered by a callback rather than a queued reply: it pictures
        // the box, clicks its child named "Non" and returns the box's result. The form must then
        // stay open.
        interaction->answerNext([&](QDialog &box) {
            QTest::qWait(200);
            box.grab().save(folder + u"/saleform-discard.png"_s);
            QTest::mouseClick(box.findChild<QWidget *>(u"Non"_s), Qt::LeftButton);
            return box.result();
        });
        // A date taken from the calendar counts as typed, so this Escape raises the discard
        // question.
        QTest::keyClick(fresh->focusWidget(), Qt::Key_Escape);
        QVERIFY(fresh->isVisible());
    }
};

// QTEST_MAIN provides the widget application these windows need. The save's own tests run without
// one.
QTEST_MAIN(TestFrmVente)
#include "tst_frmvente.moc"

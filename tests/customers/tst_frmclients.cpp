/*
 * Drives the customers window FrmClients against a database that CustomersFixture fills with
 * products and sales. Each test builds the window and calls load(), then acts through the window's
 * accessors: fields, lists, buttons and mouse-release handlers. It then checks the list models,
 * the sales read back with f.stored, and the fixture's records of messages, menus and dialog
 * answers. File paths and dialog callbacks are queued on f.interaction before the action that uses
 * them. Windows built on the same fixture share its settings, so a second window sees what the
 * first stored.
 */
#include "CustomersFixture.h"

#include "CProduitsClients.h"
#include "CcLients.h"
#include "FrmClients.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeView>

using namespace Qt::StringLiterals;

// The customers window over a real database: what it lists, what "Valider" writes and
// where, the attachments, and the states of its context menus' commands.
class TestFrmClients : public QObject
{
    Q_OBJECT
private slots:
    void listsCustomersOncePerNameInEitherOrder();
    void saveRewritesTheCustomersSalesWithTheSameEmail();
    void savedCustomerStaysSelected_data();
    void savedCustomerStaysSelected();
    void requiredFieldStopsTheSave_data();
    void requiredFieldStopsTheSave();
    void attachmentsAndTheirCommands();
    void emptyDatabaseDisablesEditing();
    void committedChangesReloadTheList();
    void pickListsCopyIntoTheirField();
    void damagedDatabaseIsTold();
    void customerDeletedMeanwhile();
    void screenshots();
};

void TestFrmClients::listsCustomersOncePerNameInEitherOrder()
{
    CustomersFixture f;
    const qint64 kado = f.addProduct(u"Kado"_s);
    const qint64 zip = f.addProduct(u"Zip"_s);
    // These two sales differ only in the case of the name and first name, and have different
    // e-mails. The expected list has a single DUPONT row, so both spellings make one customer.
    f.addSale(u"DUPONT"_s, u"jean"_s, u"jean@a.fr"_s, kado);
    f.addSale(u"dupont"_s, u"Jean"_s, u"autre@b.fr"_s, zip);
    f.addSale(u"O'Neil"_s, u"Sean"_s, u"sean@c.ie"_s, zip);
    // Neither this sale nor the next appears in the expected list: a missing name, or a first name
    // of only spaces, keeps a sale out of the customers.
    f.addSale(QString(), u"Sans"_s, u"x@d.fr"_s, kado); // no name
    f.addSale(u"Seul"_s, u"  "_s, u"y@d.fr"_s, kado);   // no first name
    f.addSale(u"Albert"_s, u"Zoé"_s, u"z@e.fr"_s, kado);

    FrmClients window(f.ctx, f.settings, *f.database, &f.menus);
    // Each tester watches one model through load, selection and reordering, and fails the test
    // through QtTest if the model breaks its contract.
    QAbstractItemModelTester customersTester(
        window.customers(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester purchasesTester(
        window.purchases(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QVERIFY(window.load());
    const auto texts = [&] {
        QStringList list;
        for (int i = 0; i < window.customers()->rowCount(); ++i)
            list << window.customers()->text(i);
        return list;
    };
    // The default order is first name, then name, sorted on the first name: Jean, Sean, Zoé.
    QCOMPARE(texts(), (QStringList{u"Jean, DUPONT"_s, u"Sean, O'Neil"_s, u"Zoé, Albert"_s}));
    // The first customer is loaded, with both purchases of its two spellings.
    QCOMPARE(window.Saisie(FrmClients::Name)->text(), u"DUPONT"_s);
    // Both spellings' sales are listed as purchases of the one customer.
    QCOMPARE(window.purchases()->rowCount(), 2);
    QCOMPARE(window.purchases()->productName(1), u"Zip"_s);
    // Column 1 of the purchases view is expected to stay hidden after load.
    QVERIFY(window.Liste2()->isColumnHidden(1));

    // O'Neil loads like any other name.
    window.selectCustomer(1);
    QCOMPARE(window.Saisie(FrmClients::FirstName)->text(), u"Sean"_s);
    QCOMPARE(window.purchases()->rowCount(), 1);
    QCOMPARE(window.ListeCiv()->currentText(), u"M."_s);

    // Clicking NP switches to name-first order and stores "1" under CustomersNP. It re-sorts the
    // list and keeps O'Neil selected, although its row moves from 1 to 2 (Albert, DUPONT, O'Neil).
    window.NP()->click();
    QCOMPARE(f.settings.storedText(Settings::CustomersNP), u"1"_s);
    QCOMPARE(texts(), (QStringList{u"Albert, Zoé"_s, u"DUPONT, jean"_s, u"O'Neil, Sean"_s}));
    QCOMPARE(window.selectedCustomerText(), u"O'Neil, Sean"_s);

    // The order is remembered for the next opening.
    FrmClients again(f.ctx, f.settings, *f.database, &f.menus);
    QVERIFY(again.load());
    QVERIFY(again.NP()->isChecked());
    QCOMPARE(again.customers()->text(0), u"Albert, Zoé"_s);
}

void TestFrmClients::saveRewritesTheCustomersSalesWithTheSameEmail()
{
    CustomersFixture f;
    const qint64 kado = f.addProduct(u"Kado"_s);
    // Two sales match both the customer and the e-mail. One shares the name but has another
    // e-mail, and one shares the e-mail but has another name. Only the first two may change.
    const qint64 first = f.addSale(u"O'Neil"_s, u"sean"_s, u"sean@c.ie"_s, kado);
    const qint64 second = f.addSale(u"O'Neil"_s, u"sean"_s, u"sean@c.ie"_s, kado);
    const qint64 otherEmail = f.addSale(u"O'Neil"_s, u"sean"_s, u"old@c.ie"_s, kado);
    const qint64 someoneElse = f.addSale(u"Martin"_s, u"Anne"_s, u"sean@c.ie"_s, kado);

    FrmClients window(f.ctx, f.settings, *f.database, &f.menus);
    QVERIFY(window.load());
    window.selectCustomer(1); // Sean, O'Neil
    QCOMPARE(window.Saisie(FrmClients::Email)->text(), u"sean@c.ie"_s);
    // Stray spaces and mixed case. The stored values below show the save trims them and
    // capitalizes each space-separated word while lowering the rest. For example "  o'NEIL-smith "
    // becomes "O'neil-smith", and "bâtiment b" becomes "Bâtiment B".
    window.Saisie(FrmClients::Name)->setText(u"  o'NEIL-smith "_s);
    window.Saisie(FrmClients::Company)->setText(QString());
    window.Saisie(FrmClients::Address2)->setText(u"bâtiment b"_s);
    window.Saisie(FrmClients::State)->setText(u"   "_s);
    window.ListeCiv()->setCurrentText(u"M."_s);
    const QSignalSpy committed(&f.database->changes(), &SalesChangeSignal::salesChanged);
    // Return in the Town field triggers the save. The spy expects exactly one salesChanged for the
    // whole save, though two sales are rewritten.
    QTest::keyClick(window.Saisie(FrmClients::Town), Qt::Key_Return);

    QCOMPARE(committed.count(), 1);
    for (qint64 number : {first, second}) {
        const Sale sale = f.stored(number);
        QCOMPARE(sale[Sale::Nom], u"O'neil-smith"_s);
        QCOMPARE(sale[Sale::Prenom], u"Sean"_s);
        QCOMPARE(sale[Sale::EmailDuClient], u"Sean@c.ie"_s);
        // An emptied company and a blank state are both stored as a single space, not as an empty
        // string.
        QCOMPARE(sale[Sale::Societe], u" "_s);
        QCOMPARE(sale[Sale::Adresse2], u"Bâtiment B"_s);
        QCOMPARE(sale[Sale::EtatProvince], u" "_s);
    }
    // Sales with another e-mail or another name keep their old name, so the rewrite matches on
    // both customer and e-mail.
    QCOMPARE(f.stored(otherEmail)[Sale::Nom], u"O'Neil"_s);
    QCOMPARE(f.stored(someoneElse)[Sale::Nom], u"Martin"_s);
    // The list is read again: the customer saved is a customer of its own, and stays the
    // one selected; the blank company reads back as one blank.
    QCOMPARE(window.customers()->text(2), u"Sean, O'neil-smith"_s);
    // After the reload the rows are Anne, Martin; Sean, O'Neil (the sale with the other e-mail);
    // Sean, O'neil-smith. So the saved customer is row 2.
    QCOMPARE(window.selectedCustomer(), 2);
    QCOMPARE(window.Saisie(FrmClients::Company)->text(), u" "_s);
    // No message box was raised during the save.
    QVERIFY(f.messages.isEmpty());
}

// After a save the customer just saved is the one selected and shown, wherever its new name
// sorts it, even when it joins another customer of that name.
void TestFrmClients::savedCustomerStaysSelected_data()
{
    QTest::addColumn<QString>("customer");
    QTest::addColumn<QString>("firstName");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("selected");
    QTest::newRow("same name") << u"Bob, Durand"_s << u"Bob"_s << u"Durand"_s << u"Bob, Durand"_s;
    // Bob renamed Zoé sorts after Chloé, so the selection moves from row 1 to the last row, 2.
    QTest::newRow("sorts last") << u"Bob, Durand"_s << u"Zoé"_s << u"Durand"_s << u"Zoé, Durand"_s;
    // Chloé renamed Aline moves from row 2 to row 0.
    QTest::newRow("sorts first") << u"Chloé, Petit"_s << u"Aline"_s << u"Petit"_s
                                 << u"Aline, Petit"_s;
    // The typed "anne MARTIN" is written as "Anne, Martin" and merges with the existing Martin
    // customer. The merged row must be the one selected.
    QTest::newRow("joins a customer")
        << u"Chloé, Petit"_s << u"anne"_s << u"MARTIN"_s << u"Anne, Martin"_s;
}

void TestFrmClients::savedCustomerStaysSelected()
{
    QFETCH(QString, customer);
    QFETCH(QString, firstName);
    QFETCH(QString, name);
    QFETCH(QString, selected);
    CustomersFixture f;
    const qint64 kado = f.addProduct(u"Kado"_s);
    f.addSale(u"Martin"_s, u"Anne"_s, u"anne@a.fr"_s, kado);
    f.addSale(u"Durand"_s, u"Bob"_s, u"bob@b.fr"_s, kado);
    f.addSale(u"Petit"_s, u"Chloé"_s, u"chloe@c.fr"_s, kado, u"Nantes"_s);

    FrmClients window(f.ctx, f.settings, *f.database, &f.menus);
    QVERIFY(window.load());
    // The test selects by text rather than by row, so each data row names its customer directly.
    for (int row = 0; row < window.customers()->rowCount(); ++row)
        if (window.customers()->text(row) == customer)
            window.selectCustomer(row);
    QCOMPARE(window.selectedCustomerText(), customer);
    window.Saisie(FrmClients::FirstName)->setText(firstName);
    window.Saisie(FrmClients::Name)->setText(name);
    // Valider returns true when the save went through.
    QVERIFY(window.Valider());

    QCOMPARE(window.selectedCustomerText(), selected);
    // The fields are reloaded from the saved customer. In the joining case they show the
    // capitalized Anne and Martin, not what was typed.
    QCOMPARE(window.Saisie(FrmClients::FirstName)->text() + u", "_s +
                 window.Saisie(FrmClients::Name)->text(),
             selected);
    QVERIFY(f.messages.isEmpty());
}

void TestFrmClients::requiredFieldStopsTheSave_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("message");
    // Each required field has its own French message, shown when the field is blank at save time.
    QTest::newRow("name") << int(FrmClients::Name) << "Veuillez renseigner le nom";
    QTest::newRow("first name") << int(FrmClients::FirstName) << "Veuillez renseigner le prénom";
    QTest::newRow("e-mail") << int(FrmClients::Email) << "Veuillez renseigner l'email";
    QTest::newRow("address") << int(FrmClients::Address1) << "Veuillez renseigner l'adresse";
    QTest::newRow("postcode") << int(FrmClients::Postcode) << "Veuillez renseigner le code postal";
    QTest::newRow("town") << int(FrmClients::Town) << "Veuillez renseigner le nom de la ville";
    QTest::newRow("country") << int(FrmClients::Country) << "Veuillez renseigner le nom du pays";
}

void TestFrmClients::requiredFieldStopsTheSave()
{
    QFETCH(int, field);
    QFETCH(QString, message);
    CustomersFixture f;
    const qint64 sale = f.addSale(u"Martin"_s, u"Anne"_s, u"a@b.fr"_s, f.addProduct(u"Kado"_s));
    FrmClients window(f.ctx, f.settings, *f.database, &f.menus);
    QVERIFY(window.load());
    // answerNext queues one reply for the next dialog the window opens. The callback records the
    // box's Message text, so f.messages holds exactly what the user would read.
    f.interaction.answerNext([&](QDialog &dialog) {
        window.show(); // the focus goes to the field once the box is gone
        f.messages << dialog.findChild<QWidget *>(u"Message"_s)->property("text").toString();
        return QDialog::Accepted;
    });
    // A second field is changed too, so the check on Societe below proves that nothing at all was
    // written.
    window.Saisie(FrmClients::Company)->setText(u"Changée"_s);
    // Two spaces count as empty: the required-field check sees the trimmed text.
    window.Saisie(field)->setText(u"  "_s);
    const QSignalSpy committed(&f.database->changes(), &SalesChangeSignal::salesChanged);
    QVERIFY(!window.Valider());
    QCOMPARE(f.messages, QStringList{message});
    QCOMPARE(committed.count(), 0);
    // Societe is still null in the store, so the sale was never rewritten.
    QVERIFY(f.stored(sale)[Sale::Societe].isNull());
}

void TestFrmClients::attachmentsAndTheirCommands()
{
    CustomersFixture f;
    const QString document = f.home + u"/facture.pdf"_s;
    // Creating the file makes it exist; the enabled state of the document command later depends on
    // that.
    QFile(document).open(QIODevice::WriteOnly);
    const qint64 kado = f.addProduct(u"Kado"_s);
    const qint64 first = f.addSale(u"Martin"_s, u"Anne"_s, u"a@b.fr"_s, kado);
    const qint64 second = f.addSale(u"Martin"_s, u"Anne"_s, u"a@b.fr"_s, kado);
    FrmClients window(f.ctx, f.settings, *f.database, &f.menus);
    QVERIFY(window.load());
    // After load, the first purchase of the first customer is the selected sale.
    QCOMPARE(window.selectedSaleNumber(), first);

    // Chosen, then dropped by a click on the purchases (the stored path comes back).
    f.interaction.fileAnswers.push_back(document);
    QTest::mouseClick(window.DocumentA(), Qt::LeftButton);
    QCOMPARE(window.documentPath(), document);
    // A left click on the purchases reloads the selected sale and drops the unsaved path. The
    // value() default of true would show if ENVOIDOC1 had never been set; it must be false. A left
    // click shows no menu.
    window.purchasesMouseReleased(Qt::LeftButton, QPoint());
    QCOMPARE(window.documentPath(), QString());
    QCOMPARE(f.menus.enabled.value(u"ENVOIDOC1"_s, true), false);
    QVERIFY(f.menus.shown.isEmpty());

    // Chosen for the second purchase and saved: only that sale holds it.
    window.selectPurchase(1);
    f.interaction.fileAnswers.push_back(document);
    window.chooseDocument();
    f.interaction.fileAnswers.push_back(f.home + u"/gone.key"_s);
    window.chooseLicence();
    f.interaction.fileAnswers.push_back(QString()); // a cancelled dialog keeps the path
    window.chooseLicence();
    // Only the second sale was selected, so only it receives the document and licence paths.
    window.Valider();
    QCOMPARE(f.stored(second)[Sale::Document], document);
    QCOMPARE(f.stored(second)[Sale::Licence], f.home + u"/gone.key"_s);
    QVERIFY(f.stored(first)[Sale::Document].isEmpty());

    // The commands follow the files that exist: the licence names a file that is not there.
    window.selectPurchase(1);
    // A right click sets each command by whether its file exists. The document was created, but
    // gone.key never was. GENERERLICENCE1 is enabled all the same, and ACTIONSMANUPOPUP3 is the
    // menu shown.
    window.purchasesMouseReleased(Qt::RightButton, QPoint(5, 5));
    QCOMPARE(f.menus.enabled.value(u"ENVOIDOC1"_s), true);
    QCOMPARE(f.menus.enabled.value(u"ENVOILICENCE1"_s), false);
    QCOMPARE(f.menus.enabled.value(u"GENERERLICENCE1"_s), true);
    QCOMPARE(f.menus.shown, QStringList{u"ACTIONSMANUPOPUP3"_s});
    // A right click on the customers list shows ACTIONSMANUPOPUP2, appended after the purchases
    // menu.
    window.customersMouseReleased(Qt::RightButton, QPoint(5, 5));
    QCOMPARE(f.menus.enabled.value(u"CREERETIQUETTE1"_s), true);
    QCOMPARE(f.menus.shown.last(), u"ACTIONSMANUPOPUP2"_s);

    // Cleared and saved.
    window.selectPurchase(1);
    // supprDoc clears only the document path; the saved licence path is kept.
    QTest::mouseClick(window.findChild<QPushButton *>(u"supprDoc"_s), Qt::LeftButton);
    window.Valider();
    QCOMPARE(f.stored(second)[Sale::Document], QString());
    QCOMPARE(f.stored(second)[Sale::Licence], f.home + u"/gone.key"_s);
}

void TestFrmClients::emptyDatabaseDisablesEditing()
{
    CustomersFixture f;
    // With no sale at all, the name field, OK and the document button are disabled. Valider
    // returns false without committing, and right clicks on either list show no menu.
    FrmClients window(f.ctx, f.settings, *f.database, &f.menus);
    QVERIFY(window.load());
    QCOMPARE(window.customers()->rowCount(), 0);
    QVERIFY(!window.Saisie(FrmClients::Name)->isEnabled());
    QVERIFY(!window.okButton()->isEnabled());
    QVERIFY(!window.DocumentA()->isEnabled());
    const QSignalSpy committed(&f.database->changes(), &SalesChangeSignal::salesChanged);
    QVERIFY(!window.Valider());
    window.customersMouseReleased(Qt::RightButton, QPoint());
    window.purchasesMouseReleased(Qt::RightButton, QPoint());
    QVERIFY(f.menus.shown.isEmpty());
    QCOMPARE(committed.count(), 0);
}

// Sales saved by another window (the licence or sending windows opened over this one)
// show in the list once, when the changes are over: the customer shown keeps its row and
// what is typed in its fields. A change rolled back reloads nothing.
void TestFrmClients::committedChangesReloadTheList()
{
    CustomersFixture f;
    const qint64 kado = f.addProduct(u"Kado"_s);
    f.addSale(u"Martin"_s, u"Anne"_s, u"anne@a.fr"_s, kado);
    f.addSale(u"Petit"_s, u"Chloé"_s, u"chloe@c.fr"_s, kado);
    FrmClients window(f.ctx, f.settings, *f.database, &f.menus);
    QVERIFY(window.load());
    window.selectCustomer(1);
    const QString shown = window.selectedCustomerText();
    window.Saisie(FrmClients::Town)->setText(u"Typed"_s);
    const QSignalSpy reloads(window.customers(), &QAbstractItemModel::modelReset);

    // Sales added through the database do not reload the list at once: it keeps 2 rows until
    // events are processed. Then one modelReset covers both additions.
    f.addSale(u"Abel"_s, u"Zoé"_s, u"zoe@z.fr"_s, kado);
    f.addSale(u"Durand"_s, u"Bob"_s, u"bob@b.fr"_s, kado);
    QCOMPARE(window.customers()->rowCount(), 2);
    QCoreApplication::processEvents();
    QCOMPARE(reloads.count(), 1);
    QCOMPARE(window.customers()->rowCount(), 4);
    // The shown customer is kept by its text, though Chloé, Petit moves from row 1 to row 2 behind
    // Anne and Bob. The town typed but unsaved survives the reload.
    QCOMPARE(window.selectedCustomerText(), shown);
    QCOMPARE(window.Saisie(FrmClients::Town)->text(), u"Typed"_s);

    // The transaction updates a sale, then returns a failure, so the update is rolled back.
    // inTransaction hands back the failure's message, and no second reload follows.
    const DbStatus undone = f.database->inTransaction([&] {
        Sale sale = f.stored(1);
        sale[Sale::Nom] = u"Zorro"_s;
        if (const DbStatus updated = f.database->sales().updateSale(sale); !updated)
            return updated;
        return DbStatus::failure(u"abandoned"_s);
    });
    QCOMPARE(undone.message, u"abandoned"_s);
    QCoreApplication::processEvents();
    QCOMPARE(reloads.count(), 1);
    QVERIFY(f.messages.isEmpty());
}

void TestFrmClients::pickListsCopyIntoTheirField()
{
    CustomersFixture f;
    const qint64 kado = f.addProduct(u"Kado"_s);
    f.addSale(u"Martin"_s, u"Anne"_s, u"a@b.fr"_s, kado, u"Lyon"_s);
    f.addSale(u"Petit"_s, u"Léa"_s, u"l@b.fr"_s, kado, u"Nantes"_s);
    FrmClients window(f.ctx, f.settings, *f.database, &f.menus);
    QVERIFY(window.load());
    window.show();
    // A click in Town shows the town pick list, placed at the field's left edge in window
    // coordinates.
    QTest::mouseClick(window.Saisie(FrmClients::Town), Qt::LeftButton);
    QVERIFY(window.ListeVille()->isVisible());
    QCOMPARE(window.ListeVille()->geometry().left(),
             window.Saisie(FrmClients::Town)->mapTo(&window, QPoint()).x());
    // Choosing an entry in the list copies it into the Town field.
    window.ListeVille()->setCurrentIndex(window.ListeVille()->findText(u"Nantes"_s));
    QCOMPARE(window.Saisie(FrmClients::Town)->text(), u"Nantes"_s);
    // Clicking another field hides the open pick list and shows that field's own list, if it has
    // one.
    QTest::mouseClick(window.Saisie(FrmClients::Country), Qt::LeftButton);
    QVERIFY(!window.ListeVille()->isVisible());
    QVERIFY(window.ListePays()->isVisible());
    QTest::mouseClick(window.Saisie(FrmClients::Name), Qt::LeftButton);
    QVERIFY(!window.ListePays()->isVisible());
}

void TestFrmClients::damagedDatabaseIsTold()
{
    CustomersFixture f;
    // The file is closed, then overwritten with 4096 bytes of 'x', so it can no longer be read as
    // a database. load() must fail and report exactly one non-empty message.
    f.database->close();
    QFile file(f.database->filePath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();
    FrmClients window(f.ctx, f.settings, *f.database, &f.menus);
    f.expectMessage();
    QVERIFY(!window.load());
    QCOMPARE(f.messages.size(), 1);
    QVERIFY(!f.messages[0].isEmpty());
}

void TestFrmClients::customerDeletedMeanwhile()
{
    CustomersFixture f;
    const qint64 kado = f.addProduct(u"Kado"_s);
    const qint64 gone = f.addSale(u"Martin"_s, u"Anne"_s, u"a@b.fr"_s, kado);
    // The nameless sale stays out of the list, so row 0 is Martin. Deleting that sale after load
    // leaves the row naming a sale that no longer exists.
    const qint64 nameless = f.addSale(u""_s, u""_s, u""_s, kado);
    FrmClients window(f.ctx, f.settings, *f.database, &f.menus);
    QVERIFY(window.load());
    QVERIFY(f.database->sales().SupprimerVente(gone));
    f.expectMessage();
    window.selectCustomer(0);
    // Selecting the deleted customer reports SaleGone with the sale's number.
    QCOMPARE(f.messages.value(0), f.ctx.phrases.MessagePhrases[Messages::SaleGone].arg(gone));
    // Every required field is filled, so no required-field message can be the cause if the save
    // stops.
    for (int field :
         {FrmClients::Name, FrmClients::FirstName, FrmClients::Email, FrmClients::Address1,
          FrmClients::Postcode, FrmClients::Town, FrmClients::Country})
        window.Saisie(field)->setText(u"Rempli"_s);
    window.Valider();
    // The nameless sale is left as it was, and no second message appears.
    QCOMPARE(f.stored(nameless)[Sale::Nom], u""_s);
    QCOMPARE(f.messages.size(), 1);
}

void TestFrmClients::screenshots()
{
    // The test runs only when KADRUN_SCREENSHOT_DIR names a folder; otherwise it is skipped.
    const QString folder = qEnvironmentVariable("KADRUN_SCREENSHOT_DIR");
    if (folder.isEmpty())
        QSKIP("pictures only on demand (tests/screenshots/customers.sh)");
    CustomersFixture f;
    f.loadFrenchPhrases();
    const qint64 kado = f.addProduct(u"Kado Gestion Commerciale Édition Professionnelle"_s);
    const qint64 zip = f.addProduct(u"Zip"_s);
    // A 200-character name, made by repeating a phrase, shows how the window lays out long text.
    const QString longName = u"Du Pont de la Grande Maison "_s.repeated(8).left(200);
    const qint64 first = f.addSale(longName, u"Jean-Baptiste"_s, u"jb@exemple.fr"_s, kado);
    f.addSale(longName, u"Jean-Baptiste"_s, u"jb@exemple.fr"_s, zip);
    for (const char *name : {"Martin", "O'Neil", "Petit", "Roux", "Lefèvre"})
        f.addSale(QString::fromUtf8(name), u"Anne"_s, u"anne@exemple.fr"_s, zip);
    Sale sale = f.stored(first);
    sale[Sale::Document] =
        u"/home/vendeur/Documents/Factures/2026/Décembre/"_s + longName.left(60) + u".pdf"_s;
    sale[Sale::Licence] = u"/home/vendeur/Licences/kado-jb.lic"_s;
    sale[Sale::Societe] = longName;
    QVERIFY(f.database->sales().updateSale(sale));
    FrmClients window(f.ctx, f.settings, *f.database, &f.menus);
    QVERIFY(window.load());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.selectCustomer(window.customers()->rowCount() - 1); // the long name, with its files
    // The waits give the window time to paint before each grab.
    QTest::qWait(200);
    QVERIFY(window.grab().save(folder + u"/customers.png"_s));
    QTest::mouseClick(window.Saisie(FrmClients::Town), Qt::LeftButton);
    QTest::qWait(100);
    QVERIFY(window.grab().save(folder + u"/customers-town.png"_s));
}

QTEST_MAIN(TestFrmClients)
#include "tst_frmclients.moc"

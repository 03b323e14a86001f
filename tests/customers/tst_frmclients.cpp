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
#include <QTreeView>

// The customers window over a real database: what it lists, what "Valider" writes and
// where, the attachments, and the states of its context menus' commands.
class TestFrmClients : public QObject
{
    Q_OBJECT
private slots:
    void listsCustomersOncePerNameInEitherOrder();
    void saveRewritesTheCustomersSalesWithTheSameEmail();
    void requiredFieldStopsTheSave_data();
    void requiredFieldStopsTheSave();
    void attachmentsAndTheirCommands();
    void emptyDatabaseDisablesEditing();
    void pickListsCopyIntoTheirField();
    void damagedDatabaseIsTold();
    void customerDeletedMeanwhile();
    void screenshots();
};

void TestFrmClients::listsCustomersOncePerNameInEitherOrder()
{
    CustomersFixture f;
    const qint64 kado = f.addProduct(QStringLiteral("Kado"));
    const qint64 zip = f.addProduct(QStringLiteral("Zip"));
    f.addSale(QStringLiteral("DUPONT"), QStringLiteral("jean"), QStringLiteral("jean@a.fr"), kado);
    f.addSale(QStringLiteral("dupont"), QStringLiteral("Jean"), QStringLiteral("autre@b.fr"), zip);
    f.addSale(QStringLiteral("O'Neil"), QStringLiteral("Sean"), QStringLiteral("sean@c.ie"), zip);
    f.addSale(QString(), QStringLiteral("Sans"), QStringLiteral("x@d.fr"), kado);  // no name
    f.addSale(QStringLiteral("Seul"), QStringLiteral("  "), QStringLiteral("y@d.fr"), kado); // no first name
    f.addSale(QStringLiteral("Albert"), QStringLiteral("Zoé"), QStringLiteral("z@e.fr"), kado);

    FrmClients window(f.ctx, f.settings, *f.database, &f.menus);
    QAbstractItemModelTester customersTester(window.customers(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester purchasesTester(window.purchases(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QVERIFY(window.load());
    const auto texts = [&] {
        QStringList list;
        for (int i = 0; i < window.customers()->rowCount(); ++i)
            list << window.customers()->text(i);
        return list;
    };
    QCOMPARE(texts(), (QStringList{"Jean, DUPONT", "Sean, O'Neil", "Zoé, Albert"}));
    // The first customer is loaded, with both purchases of its two spellings.
    QCOMPARE(window.Saisie(FrmClients::Name)->text(), QStringLiteral("DUPONT"));
    QCOMPARE(window.purchases()->rowCount(), 2);
    QCOMPARE(window.purchases()->productName(1), QStringLiteral("Zip"));
    QVERIFY(window.Liste2()->isColumnHidden(1));

    // O'Neil loads like any other name.
    window.selectCustomer(1);
    QCOMPARE(window.Saisie(FrmClients::FirstName)->text(), QStringLiteral("Sean"));
    QCOMPARE(window.purchases()->rowCount(), 1);
    QCOMPARE(window.ListeCiv()->currentText(), QStringLiteral("M."));

    window.NP()->click();
    QCOMPARE(f.settings.value(Settings::CustomersNP), QStringLiteral("1"));
    QCOMPARE(texts(), (QStringList{"Albert, Zoé", "DUPONT, jean", "O'Neil, Sean"}));
    QCOMPARE(window.selectedCustomerText(), QStringLiteral("O'Neil, Sean"));

    // The order is remembered for the next opening.
    FrmClients again(f.ctx, f.settings, *f.database, &f.menus);
    QVERIFY(again.load());
    QVERIFY(again.NP()->isChecked());
    QCOMPARE(again.customers()->text(0), QStringLiteral("Albert, Zoé"));
}

void TestFrmClients::saveRewritesTheCustomersSalesWithTheSameEmail()
{
    CustomersFixture f;
    const qint64 kado = f.addProduct(QStringLiteral("Kado"));
    const qint64 first = f.addSale(QStringLiteral("O'Neil"), QStringLiteral("sean"), QStringLiteral("sean@c.ie"), kado);
    const qint64 second = f.addSale(QStringLiteral("O'Neil"), QStringLiteral("sean"), QStringLiteral("sean@c.ie"), kado);
    const qint64 otherEmail = f.addSale(QStringLiteral("O'Neil"), QStringLiteral("sean"), QStringLiteral("old@c.ie"), kado);
    const qint64 someoneElse = f.addSale(QStringLiteral("Martin"), QStringLiteral("Anne"), QStringLiteral("sean@c.ie"), kado);

    FrmClients window(f.ctx, f.settings, *f.database, &f.menus);
    QVERIFY(window.load());
    window.selectCustomer(1); // Sean, O'Neil
    QCOMPARE(window.Saisie(FrmClients::Email)->text(), QStringLiteral("sean@c.ie"));
    window.Saisie(FrmClients::Name)->setText(QStringLiteral("  o'NEIL-smith "));
    window.Saisie(FrmClients::Company)->setText(QString());
    window.Saisie(FrmClients::Address2)->setText(QStringLiteral("bâtiment b"));
    window.Saisie(FrmClients::State)->setText(QStringLiteral("   "));
    window.ListeCiv()->setCurrentText(QStringLiteral("M."));
    f.ctx.CustomersChanged = false;
    QTest::keyClick(window.Saisie(FrmClients::Town), Qt::Key_Return);

    QVERIFY(f.ctx.CustomersChanged);
    for (qint64 number : {first, second}) {
        const Sale sale = f.stored(number);
        QCOMPARE(sale[Sale::Nom], QStringLiteral("O'neil-smith"));
        QCOMPARE(sale[Sale::Prenom], QStringLiteral("Sean"));
        QCOMPARE(sale[Sale::EmailDuClient], QStringLiteral("Sean@c.ie"));
        QCOMPARE(sale[Sale::Societe], QStringLiteral(" "));
        QCOMPARE(sale[Sale::Adresse2], QStringLiteral("Bâtiment B"));
        QCOMPARE(sale[Sale::EtatProvince], QStringLiteral(" "));
    }
    QCOMPARE(f.stored(otherEmail)[Sale::Nom], QStringLiteral("O'Neil"));
    QCOMPARE(f.stored(someoneElse)[Sale::Nom], QStringLiteral("Martin"));
    // The list is read again: the customer saved is a customer of its own, the row
    // selected before stays selected; the blank company reads back as one blank.
    QCOMPARE(window.customers()->text(2), QStringLiteral("Sean, O'neil-smith"));
    QCOMPARE(window.selectedCustomer(), 1);
    window.selectCustomer(2);
    QCOMPARE(window.Saisie(FrmClients::Company)->text(), QStringLiteral(" "));
    QVERIFY(f.messages.isEmpty());
}

void TestFrmClients::requiredFieldStopsTheSave_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("message");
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
    const qint64 sale = f.addSale(QStringLiteral("Martin"), QStringLiteral("Anne"), QStringLiteral("a@b.fr"),
                                  f.addProduct(QStringLiteral("Kado")));
    FrmClients window(f.ctx, f.settings, *f.database, &f.menus);
    QVERIFY(window.load());
    f.interaction.answerNext([&](QDialog &dialog) {
        window.show(); // the focus goes to the field once the box is gone
        f.messages << dialog.findChild<QWidget *>(QStringLiteral("Message"))->property("text").toString();
        return QDialog::Accepted;
    });
    window.Saisie(FrmClients::Company)->setText(QStringLiteral("Changée"));
    window.Saisie(field)->setText(QStringLiteral("  "));
    window.Valider();
    QCOMPARE(f.messages, QStringList{message});
    QVERIFY(!f.ctx.CustomersChanged);
    QVERIFY(f.stored(sale)[Sale::Societe].isNull());
}

void TestFrmClients::attachmentsAndTheirCommands()
{
    CustomersFixture f;
    const QString document = f.home + QStringLiteral("/facture.pdf");
    QFile(document).open(QIODevice::WriteOnly);
    const qint64 kado = f.addProduct(QStringLiteral("Kado"));
    const qint64 first = f.addSale(QStringLiteral("Martin"), QStringLiteral("Anne"), QStringLiteral("a@b.fr"), kado);
    const qint64 second = f.addSale(QStringLiteral("Martin"), QStringLiteral("Anne"), QStringLiteral("a@b.fr"), kado);
    FrmClients window(f.ctx, f.settings, *f.database, &f.menus);
    QVERIFY(window.load());
    QCOMPARE(window.selectedSaleNumber(), first);

    // Chosen, then dropped by a click on the purchases (the stored path comes back).
    f.interaction.fileAnswers.push_back(document);
    QTest::mouseClick(window.DocumentA(), Qt::LeftButton);
    QCOMPARE(window.documentPath(), document);
    window.purchasesMouseReleased(Qt::LeftButton, QPoint());
    QCOMPARE(window.documentPath(), QString());
    QCOMPARE(f.menus.enabled.value(QStringLiteral("ENVOIDOC1"), true), false);
    QVERIFY(f.menus.shown.isEmpty());

    // Chosen for the second purchase and saved: only that sale holds it.
    window.selectPurchase(1);
    f.interaction.fileAnswers.push_back(document);
    window.chooseDocument();
    f.interaction.fileAnswers.push_back(f.home + QStringLiteral("/gone.key"));
    window.chooseLicence();
    f.interaction.fileAnswers.push_back(QString()); // a cancelled dialog keeps the path
    window.chooseLicence();
    window.Valider();
    QCOMPARE(f.stored(second)[Sale::Document], document);
    QCOMPARE(f.stored(second)[Sale::Licence], f.home + QStringLiteral("/gone.key"));
    QVERIFY(f.stored(first)[Sale::Document].isEmpty());

    // The commands follow the files that exist: the licence names a file that is not there.
    window.selectPurchase(1);
    window.purchasesMouseReleased(Qt::RightButton, QPoint(5, 5));
    QCOMPARE(f.menus.enabled.value(QStringLiteral("ENVOIDOC1")), true);
    QCOMPARE(f.menus.enabled.value(QStringLiteral("ENVOILICENCE1")), false);
    QCOMPARE(f.menus.enabled.value(QStringLiteral("GENERERLICENCE1")), true);
    QCOMPARE(f.menus.shown, QStringList{"ACTIONSMANUPOPUP3"});
    window.customersMouseReleased(Qt::RightButton, QPoint(5, 5));
    QCOMPARE(f.menus.enabled.value(QStringLiteral("CREERETIQUETTE1")), true);
    QCOMPARE(f.menus.shown.last(), QStringLiteral("ACTIONSMANUPOPUP2"));

    // Cleared and saved.
    window.selectPurchase(1);
    QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("supprDoc")), Qt::LeftButton);
    window.Valider();
    QCOMPARE(f.stored(second)[Sale::Document], QString());
    QCOMPARE(f.stored(second)[Sale::Licence], f.home + QStringLiteral("/gone.key"));
}

void TestFrmClients::emptyDatabaseDisablesEditing()
{
    CustomersFixture f;
    FrmClients window(f.ctx, f.settings, *f.database, &f.menus);
    QVERIFY(window.load());
    QCOMPARE(window.customers()->rowCount(), 0);
    QVERIFY(!window.Saisie(FrmClients::Name)->isEnabled());
    QVERIFY(!window.okButton()->isEnabled());
    QVERIFY(!window.DocumentA()->isEnabled());
    window.Valider();
    window.customersMouseReleased(Qt::RightButton, QPoint());
    window.purchasesMouseReleased(Qt::RightButton, QPoint());
    QVERIFY(f.menus.shown.isEmpty());
    QVERIFY(!f.ctx.CustomersChanged);
}

void TestFrmClients::pickListsCopyIntoTheirField()
{
    CustomersFixture f;
    const qint64 kado = f.addProduct(QStringLiteral("Kado"));
    f.addSale(QStringLiteral("Martin"), QStringLiteral("Anne"), QStringLiteral("a@b.fr"), kado, QStringLiteral("Lyon"));
    f.addSale(QStringLiteral("Petit"), QStringLiteral("Léa"), QStringLiteral("l@b.fr"), kado, QStringLiteral("Nantes"));
    FrmClients window(f.ctx, f.settings, *f.database, &f.menus);
    QVERIFY(window.load());
    window.show();
    QTest::mouseClick(window.Saisie(FrmClients::Town), Qt::LeftButton);
    QVERIFY(window.ListeVille()->isVisible());
    QCOMPARE(window.ListeVille()->geometry().left(), window.Saisie(FrmClients::Town)->mapTo(&window, QPoint()).x());
    window.ListeVille()->setCurrentIndex(window.ListeVille()->findText(QStringLiteral("Nantes")));
    QCOMPARE(window.Saisie(FrmClients::Town)->text(), QStringLiteral("Nantes"));
    QTest::mouseClick(window.Saisie(FrmClients::Country), Qt::LeftButton);
    QVERIFY(!window.ListeVille()->isVisible());
    QVERIFY(window.ListePays()->isVisible());
    QTest::mouseClick(window.Saisie(FrmClients::Name), Qt::LeftButton);
    QVERIFY(!window.ListePays()->isVisible());
}

void TestFrmClients::damagedDatabaseIsTold()
{
    CustomersFixture f;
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
    const qint64 kado = f.addProduct(QStringLiteral("Kado"));
    const qint64 gone = f.addSale(QStringLiteral("Martin"), QStringLiteral("Anne"), QStringLiteral("a@b.fr"), kado);
    const qint64 nameless = f.addSale(QString(""), QString(""), QString(""), kado);
    FrmClients window(f.ctx, f.settings, *f.database, &f.menus);
    QVERIFY(window.load());
    QVERIFY(f.database->SupprimerVente(gone));
    f.expectMessage();
    window.selectCustomer(0);
    QCOMPARE(f.messages.value(0), f.ctx.phrases.MessagePhrases[Messages::SaleGone].arg(gone));
    for (int field : {FrmClients::Name, FrmClients::FirstName, FrmClients::Email, FrmClients::Address1,
                      FrmClients::Postcode, FrmClients::Town, FrmClients::Country})
        window.Saisie(field)->setText(QStringLiteral("Rempli"));
    window.Valider();
    QCOMPARE(f.stored(nameless)[Sale::Nom], QString(""));
    QCOMPARE(f.messages.size(), 1);
}

void TestFrmClients::screenshots()
{
    const QString folder = qEnvironmentVariable("KADRUN_SCREENSHOT_DIR");
    if (folder.isEmpty())
        QSKIP("pictures only on demand (tests/screenshots/customers.sh)");
    CustomersFixture f;
    f.loadFrenchPhrases();
    const qint64 kado = f.addProduct(QStringLiteral("Kado Gestion Commerciale Édition Professionnelle"));
    const qint64 zip = f.addProduct(QStringLiteral("Zip"));
    const QString longName = QStringLiteral("Du Pont de la Grande Maison ").repeated(8).left(200);
    const qint64 first = f.addSale(longName, QStringLiteral("Jean-Baptiste"), QStringLiteral("jb@exemple.fr"), kado);
    f.addSale(longName, QStringLiteral("Jean-Baptiste"), QStringLiteral("jb@exemple.fr"), zip);
    for (const char *name : {"Martin", "O'Neil", "Petit", "Roux", "Lefèvre"})
        f.addSale(QString::fromUtf8(name), QStringLiteral("Anne"), QStringLiteral("anne@exemple.fr"), zip);
    Sale sale = f.stored(first);
    sale[Sale::Document] = QStringLiteral("/home/vendeur/Documents/Factures/2026/Décembre/") + longName.left(60) + QStringLiteral(".pdf");
    sale[Sale::Licence] = QStringLiteral("/home/vendeur/Licences/kado-jb.lic");
    sale[Sale::Societe] = longName;
    QVERIFY(f.database->updateSale(sale));
    FrmClients window(f.ctx, f.settings, *f.database, &f.menus);
    QVERIFY(window.load());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.selectCustomer(window.customers()->rowCount() - 1); // the long name, with its files
    QTest::qWait(200);
    QVERIFY(window.grab().save(folder + QStringLiteral("/customers.png")));
    QTest::mouseClick(window.Saisie(FrmClients::Town), Qt::LeftButton);
    QTest::qWait(100);
    QVERIFY(window.grab().save(folder + QStringLiteral("/customers-town.png")));
}

QTEST_MAIN(TestFrmClients)
#include "tst_frmclients.moc"

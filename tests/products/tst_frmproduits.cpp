/*
 * Exercises the products dialog against databases seeded by addProductsWithSales, checking what
 * Valider stores and what the main window's sales grid shows afterwards. One test opens the dialog
 * through the main window's DIVERSPROD command and edits it from inside the modal callback. The
 * others build FrmProduits directly on their own SalesDatabase, call load() first and then drive
 * selection, colours and Valider. Cases cover a cancelled colour choice, a product deleted between
 * load and Valider, refused names, an empty table and a wrong password, and
 * QAbstractItemModelTester runs over the CProduits model.
 */
#include "../mainwindow/tst_frmmain_fixture.h"

#include "CProduits.h"
#include "CommandRegistry.h"
#include "DatabaseScript.h"
#include "FrmProduits.h"
#include "SalesGridModel.h"
#include "Units.h"
#include "cBugList.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeView>

using namespace Qt::StringLiterals;

// The products window over a real database: what "Valider" writes, and what the sales grid
// shows afterwards.
class TestFrmProduits : public QObject
{
    Q_OBJECT
private slots:
    void coloursAndNameReachTheDatabaseAndTheSalesGrid();
    void cancelledDialogAndProductDeletedMeanwhile();
    void nameRefused_data();
    void nameRefused();
    void emptyOrUnreadableTable();
    void modelKeepsItsContract();
    void screenshots();

private:
    // Three products with one sale each: "Alpha" (1), "Beta" (2), "Gamma" (3).
    static void addProductsWithSales(const QString &home);
    // Reads a product back; a missing number gives a default-constructed Product instead of
    // failing, so comparisons on it simply mismatch.
    static Product stored(SalesDatabase &db, qint64 number)
    {
        return db.catalogue().product(number).value.value_or(Product{});
    }
};

void TestFrmProduits::addProductsWithSales(const QString &home)
{
    // The database object lives only for this call, so its rows are written before the caller
    // opens the file again.
    SalesDatabase db(home);
    // Each sale below names type "1" through TypeProduit; this is the type they rely on.
    QVERIFY(db.catalogue().addType(u"Logiciel"_s));
    int day = 1;
    for (const char *name : {"Alpha", "Beta", "Gamma"}) {
        const qint64 product = db.catalogue().addProduct(QString::fromLatin1(name)).value;
        Sale sale;
        // The dates run 20261201, 20261202, 20261203: day is padded to two digits with zeros and
        // advanced after each use.
        sale[Sale::DateAchat] = u"202612%1"_s.arg(day++, 2, 10, QChar(u'0'));
        sale[Sale::Partenaire] = u"1"_s;
        sale[Sale::Nom] = QString::fromLatin1(name) + u"-client"_s;
        // The sale refers to its product by number, stored as text.
        sale[Sale::DesignationProduit] = QString::number(product);
        sale[Sale::TypeProduit] = u"1"_s;
        QVERIFY(db.sales().addSale(sale));
    }
}

void TestFrmProduits::coloursAndNameReachTheDatabaseAndTheSalesGrid()
{
    MainWindowFixture f;
    addProductsWithSales(f.home);
    // All three sales are dated December 2026, so they fall inside this period.
    f.settings->storeText(Settings::Month, u"12"_s); // the whole year
    f.settings->storeText(Settings::YearText, u"2026"_s);
    FrmMain &w = f.open();
    const QColor chosen(10, 20, 30);
    // Queued answer for the next colour dialog: the click on CoulSel for row 1 gets this colour.
    f.interaction.colourAnswers.push_back(chosen);
    QStringList shownNames;
    // The callback runs when the modal opens and plays the user; it must reject the dialog itself
    // and return the result.
    f.interaction.answerNext([&](QDialog &dialog) {
        auto &window = dynamic_cast<FrmProduits &>(dialog);
        shownNames = {window.products()->text(0), window.products()->text(1),
                      window.products()->text(2)};
        window.selectProduct(0);
        // CoulDel(i) applies predefined colour i to the selected row, so row 0 takes colour 2 and
        // row 2 colour 5.
        QTest::mouseClick(window.CoulDel(2), Qt::LeftButton);
        window.selectProduct(1);
        QTest::mouseClick(window.CoulSel(), Qt::LeftButton);
        window.selectProduct(2);
        QTest::mouseClick(window.CoulDel(5), Qt::LeftButton);
        // Typed with blanks and odd case; the checks show it stored trimmed and capitalised as
        // "Gamma Pro", and the version likewise as "Version Deux".
        window.SNom()->setText(u"  gAMMA pro  "_s);
        window.SLicence()->setEditText(QString());
        window.SVersion()->setEditText(u"version deux"_s);
        // okButton runs Valider while the dialog stays open, so the checks just after see its
        // state once written.
        QTest::mouseClick(window.okButton(), Qt::LeftButton);
        // The row shows the stored name, and stays selected with its values.
        if (window.products()->text(2) != u"Gamma Pro"_s || window.selectedRow() != 2 ||
            window.SVersion()->currentText() != u"Version Deux"_s ||
            window.SVersion()->findText(u"Version Deux"_s) == -1)
            QTest::qFail("the window does not show what it wrote", __FILE__, __LINE__);
        dialog.reject();
        return QDialog::Rejected;
    });
    // Triggering the registered command opens the dialog once, which modalCount confirms.
    w.commands().item(u"DIVERSPROD"_s)->trigger();
    QCOMPARE(f.interaction.modalCount, 1);
    QCOMPARE(shownNames, (QStringList{u"Alpha"_s, u"Beta"_s, u"Gamma"_s}));

    SalesDatabase &db = *f.database;
    // Products 1 to 3 are Alpha, Beta and Gamma in insertion order; colours are compared in their
    // stored encoding.
    QCOMPARE(stored(db, 1).colour, StoredColour::fromQColor(FrmProduits::predefinedColour(2)));
    QCOMPARE(stored(db, 2).colour, StoredColour::fromQColor(chosen));
    const Product gamma = stored(db, 3);
    QCOMPARE(gamma.colour, StoredColour::fromQColor(FrmProduits::predefinedColour(5)));
    QCOMPARE(gamma.name, u"Gamma Pro"_s);
    QCOMPARE(gamma.licence, u" "_s); // emptied: a single blank
    QCOMPARE(gamma.version, u"Version Deux"_s);
    // The other rows keep their names; their licence and version are not touched.
    QCOMPARE(stored(db, 1).name, u"Alpha"_s);
    // Alpha's licence stays a null string, unlike Gamma's single blank, so only the edited row had
    // its text fields written.
    QCOMPARE(stored(db, 1).licence, QString());
    // Each colour is also kept under the product's name.
    QCOMPARE(f.settings->value(u"LineBackcolor"_s, u"gamma pro"_s),
             QString::number(StoredColour::fromQColor(FrmProduits::predefinedColour(5))));

    // The sales grid was refilled by "Valider": each product's sale is in its new colour.
    cBugList &list = w.salesList();
    QHash<QString, QColor> rowColours;
    // Grid rows count from 1 while the model's display rows count from 0, hence row - 1; column
    // 6's text keys the hash and column 8's background gives the row colour.
    for (int row = 1; row <= list.rowCount(); ++row) {
        // Only sale rows are read; any other row the grid holds is skipped.
        if (list.isSaleRow(row))
            rowColours.insert(list.cellText(row, 6), list.model()
                                                         ->indexAtDisplayRow(row - 1, 8)
                                                         .data(Qt::BackgroundRole)
                                                         .value<QBrush>()
                                                         .color());
    }
    QCOMPARE(rowColours.value(u"Alpha"_s), FrmProduits::predefinedColour(2));
    QCOMPARE(rowColours.value(u"Beta"_s), chosen);
    QCOMPARE(rowColours.value(u"Gamma Pro"_s), FrmProduits::predefinedColour(5));
}

void TestFrmProduits::cancelledDialogAndProductDeletedMeanwhile()
{
    MainWindowFixture f;
    addProductsWithSales(f.home);
    SalesDatabase db(f.home);
    FrmProduits window(f.ctx, *f.settings, db);
    // load() must succeed before any selection or colour call.
    QVERIFY(window.load());
    const QColor before = window.products()->colour(0);
    f.interaction.colourAnswers.push_back(std::nullopt); // the dialog cancelled
    window.chooseColour();
    QCOMPARE(window.products()->colour(0), before);

    window.selectProduct(1);
    window.usePredefinedColour(0);
    window.selectProduct(2);
    window.usePredefinedColour(4);
    // Product 2 disappears after the window set a colour on its row.
    execOn(db, "DELETE FROM Produits WHERE NProd = 2");
    window.Valider(); // no message: the deleted row is passed over
    QCOMPARE(f.interaction.modalCount, 0);
    QVERIFY(!db.catalogue().product(2).value);
    // Product 3 still gets its colour, and product 1, never touched, keeps the default.
    QCOMPARE(stored(db, 3).colour, StoredColour::fromQColor(FrmProduits::predefinedColour(4)));
    QCOMPARE(stored(db, 1).colour, Product::DefaultColour);
}

void TestFrmProduits::nameRefused_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("message");
    QTest::newRow("blank") << "   " << 6;
    // The blanks and lowercase around alpha must still match the stored "Alpha".
    QTest::newRow("another product's name") << " alpha " << Messages::DuplicateProductName;
}

void TestFrmProduits::nameRefused()
{
    QFETCH(QString, typed);
    QFETCH(int, message);
    MainWindowFixture f;
    addProductsWithSales(f.home);
    SalesDatabase db(f.home);
    FrmProduits window(f.ctx, *f.settings, db);
    QVERIFY(window.load());
    window.selectProduct(1);
    // A colour change is queued on the same row so the last check can show it was discarded with
    // the refused name.
    window.usePredefinedColour(3);
    window.SNom()->setText(typed);
    QStringList shown;
    f.answer("OK", &shown);
    // Valider shows the refusal through the OK answer queued just before.
    window.Valider();
    QCOMPARE(shown, QStringList{f.ctx.phrases.MessagePhrases[size_t(message)]});
    // Nothing is written, not even the colours of the other rows.
    QCOMPARE(stored(db, 2).name, u"Beta"_s);
    QCOMPARE(stored(db, 2).colour, Product::DefaultColour);
}

void TestFrmProduits::emptyOrUnreadableTable()
{
    MainWindowFixture f;
    {
        // A freshly created database with no products, so no row can be selected.
        SalesDatabase empty(f.home);
        FrmProduits window(f.ctx, *f.settings, empty);
        QVERIFY(window.load());
        QCOMPARE(window.products()->rowCount(), 0);
        // Every editing control must be disabled; objectName identifies the one that fails.
        for (QWidget *control :
             {static_cast<QWidget *>(window.SNom()), static_cast<QWidget *>(window.SLicence()),
              static_cast<QWidget *>(window.SVersion()), static_cast<QWidget *>(window.CoulSel()),
              static_cast<QWidget *>(window.CoulDel(5)), window.okButton()})
            QVERIFY2(!control->isEnabled(), qPrintable(control->objectName()));
        window.Valider(); // nothing to write, nothing to say
        // Called with no row to colour; the test only requires that it returns.
        window.usePredefinedColour(0);
    }
    // A wrong password makes load() fail with a single message about the password.
    SalesDatabase locked(f.home, u"pas le bon"_s);
    FrmProduits window(f.ctx, *f.settings, locked);
    QStringList shown;
    f.answer("OK", &shown);
    QVERIFY(!window.load());
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].contains(u"mot de passe"_s), qPrintable(shown[0]));
}

void TestFrmProduits::modelKeepsItsContract()
{
    MainWindowFixture f;
    addProductsWithSales(f.home);
    SalesDatabase db(f.home);
    CProduits model;
    // The tester checks the model's consistency on every change and reports failures through
    // QtTest.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QVERIFY(model.FillProductGrid(db));
    QCOMPARE(model.rowCount(), 3);
    model.setColour(1, Qt::red);
    model.setText(1, u"Bêta"_s);
    QCOMPARE(model.index(1).data().toString(), u"Bêta"_s);
    // UserRole carries the product number: row 1 is Beta, number 2.
    QCOMPARE(model.index(1).data(Qt::UserRole).toLongLong(), 2);
    // setColour and setText only changed the model, so refilling from the database brings back the
    // default colour.
    QVERIFY(model.FillProductGrid(db));
    QCOMPARE(model.colour(1), CProduits::defaultColour()); // the edits were never written
}

// tests/screenshots/products.sh runs this under Xvfb.
void TestFrmProduits::screenshots()
{
    const QString folder = qEnvironmentVariable("KADRUN_SCREENSHOT_DIR");
    if (folder.isEmpty())
        QSKIP("pictures only on demand (tests/screenshots/products.sh)");
    MainWindowFixture f;
    addProductsWithSales(f.home);
    {
        SalesDatabase db(f.home);
        Product beta = stored(db, 2);
        beta.licence = u"Monoposte"_s;
        beta.version = u"2.1"_s;
        QVERIFY(db.catalogue().updateProduct(beta));
        // Fourteen more long-named products bring the list to seventeen rows for the picture.
        for (int i = 0; i < 14; ++i)
            QVERIFY(db.catalogue().addProduct(u"Produit au nom assez long numéro %1"_s.arg(i)));
    }
    f.open(); // dresses the secondary windows
    FrmProduits window(f.ctx, *f.settings, *f.database);
    QVERIFY(window.load());
    window.selectProduct(1);
    window.usePredefinedColour(5);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(200);
    QVERIFY(window.grab().save(folder + u"/products.png"_s));
}

QTEST_MAIN(TestFrmProduits)
#include "tst_frmproduits.moc"

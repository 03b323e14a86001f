// How sales reach the main window: the sale form for "AJOUT" and "MODIF", an e-mail dropped
// on the window, and what the selected row allows after the grid is refilled.

#include "tst_frmmain_fixture.h"

#include "CommandDispatcher.h"
#include "CommandRegistry.h"
#include "DroppedMail.h"
#include "FrmVente.h"
#include "FrmWorking.h"
#include "SaleFieldGrid.h"
#include "cBugList.h"

#include <QComboBox>
#include <QDragEnterEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QSaveFile>
#include <QSignalSpy>
#include <QTreeView>

using namespace Qt::StringLiterals;

namespace {

// Returns the first list row holding a sale, skipping group rows, or 0 if the grid has none.
int firstSaleRow(const cBugList &list)
{
    for (int row = 1; row <= list.rowCount(); ++row) {
        if (list.isSaleRow(row))
            return row;
    }
    return 0;
}

QString fixtureText(const char *name)
{
    // Reads a mail sample from the folder named by KADRUN_TEST_DATA; a missing file gives an empty
    // string, not a failure.
    QFile file(qEnvironmentVariable("KADRUN_TEST_DATA") + u"/mailimport/"_s + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace

class TestSalesIn : public QObject
{
    Q_OBJECT
private slots:
    void refillForgetsTheSelectedRow();
    void keyboardSelectionOffersOnlyFilesThatExist();
    void commandsOnAGroupRowDoNothing();
    void newSaleIsAddedAndShown();
    void modifyRewritesTheSelectedSaleAndSelectsItAgain();
    void droppedNotificationIsReviewedAndSaved();
    void droppedOtherTextOpensNothing();
    void passingOverTheWindowOpensNothing();
    void committedChangesRefillTheGridOnce();
};

// A refill sends no selection change; the status bar and the sale commands must still
// forget the row that is gone.
void TestSalesIn::refillForgetsTheSelectedRow()
{
    MainWindowFixture f;
    // Each entry gives a sale's date, channel and last name.
    f.addSales({{u"20261201"_s, u"1"_s, u"Martin"_s}, {u"20261202"_s, u"0"_s, u"Durand"_s}});
    FrmMain &w = f.open();
    cBugList &list = w.salesList();
    // Selecting a sale enables MODIF and fills the status bar, and the refill must then clear
    // both.
    list.setSelectedRow(firstSaleRow(list));
    QVERIFY(w.commands().isEnabled(u"MODIF"_s));
    QVERIFY(!w.statusText().isEmpty());

    w.RefreshSalesGrid();
    // After the refill no row is selected, the status bar is empty and every sale command is off,
    // while AJOUT, which needs no sale, stays enabled.
    QCOMPARE(list.selectedRow(), 0);
    QCOMPARE(w.statusText(), QString());
    for (const char *key : {"MODIF", "SUPPR", "GENERERLICENCE", "CREERETIQUETTE"})
        QVERIFY2(!w.commands().isEnabled(QString::fromLatin1(key)), key);
    QVERIFY(w.commands().isEnabled(u"AJOUT"_s));

    // "MODIF" picked now (a stale menu) opens nothing.
    w.commands().item(u"MODIF"_s)->trigger();
    w.dispatcher().OnCommand(*w.commands().item(u"MODIF"_s));
    QCOMPARE(f.interaction.modalCount, 0);
}

void TestSalesIn::keyboardSelectionOffersOnlyFilesThatExist()
{
    MainWindowFixture f;
    f.addSales({{u"20261201"_s, u"1"_s, u"Martin"_s}});
    const QString document = f.home + u"/facture.pdf"_s;
    {
        SalesDatabase database(f.home);
        std::optional<Sale> sale = database.sales().readSale(1).value;
        QVERIFY(sale);
        (*sale)[Sale::Document] = document;
        (*sale)[Sale::Licence] = f.home + u"/absente.lic"_s;
        QVERIFY(database.sales().updateSale(*sale));
    }
    // Only the document file is created; the licence path stays absent.
    QFile file(document);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    FrmMain &w = f.open();
    w.salesList().setSelectedRow(firstSaleRow(w.salesList()));
    QVERIFY(w.commands().isEnabled(u"ENVOIDOC"_s));
    QVERIFY(!w.commands().isEnabled(u"ENVOILICENCE"_s));
}

void TestSalesIn::commandsOnAGroupRowDoNothing()
{
    MainWindowFixture f;
    f.addSales({{u"20261201"_s, u"1"_s, u"Martin"_s}, {u"20261202"_s, u"1"_s, u"Durand"_s}});
    FrmMain &w = f.open();
    cBugList &list = w.salesList();
    const int rows = list.rowCount();
    // Row 1 is a group row, so no sale is selected.
    list.setSelectedRow(1);
    QVERIFY(!list.isSaleRow(1));
    QVERIFY(!w.commands().isEnabled(u"SUPPR"_s));
    // Dispatching directly bypasses the disabled state, and each command must still do nothing.
    for (const char *key : {"SUPPR", "MODIF"})
        w.dispatcher().OnCommand(*w.commands().item(QString::fromLatin1(key)));
    QCOMPARE(f.interaction.modalCount, 0);
    QCOMPARE(list.rowCount(), rows);
}

void TestSalesIn::newSaleIsAddedAndShown()
{
    MainWindowFixture f;
    // Month 12 and channel 2 make the grid show every sale, so the new one is visible whatever its
    // date.
    f.settings->storeText(Settings::Month, u"12"_s);
    f.settings->storeText(Settings::ChannelFilter, u"2"_s);
    FrmMain &w = f.open();
    QCOMPARE(w.salesList().rowCount(), 0);
    // The first modal is the sale form: the handler loads a draft, validates it and returns the
    // form's result as the dialog's answer.
    f.interaction.answerNext([](QDialog &dialog) {
        auto &form = dynamic_cast<FrmVente &>(dialog);
        SaleDraft draft;
        const QList<std::pair<int, QString>> values = {
            {0, u"REF-1"_s},        {2, u"anne@example.org"_s},
            {5, u"Kadrun Pro 3"_s}, {10, u"Durand"_s},
            {11, u"Anne"_s},        {12, u"3 rue Haute"_s},
            {14, u"69001"_s},       {15, u"Lyon"_s},
            {17, u"France"_s},      {20, u"06/05/2024"_s},
            {36, u"46.55"_s}};
        for (const auto &[field, value] : values)
            draft.fields[field] = value;
        draft.typeText = u"Logiciel"_s;
        draft.currencyText = u"EUR"_s;
        form.grid()->loadDraft(draft);
        form.Valider();
        return form.result();
    });
    QStringList shown;
    // The second modal is the confirmation message, answered OK and recorded in shown.
    f.answer("OK", &shown);
    w.commands().item(u"AJOUT"_s)->trigger();
    QCOMPARE(shown, QStringList{u"Création réussie !"_s});
    QCOMPARE(f.interaction.modalCount, 2);
    QVERIFY(w.salesList().selectSale(1));
    QVERIFY(w.statusText().contains(u"Durand"_s));
}

void TestSalesIn::modifyRewritesTheSelectedSaleAndSelectsItAgain()
{
    MainWindowFixture f;
    // Two purchases of one product by one customer on one day: the selected one is modified.
    f.addSales({{u"20261201"_s, u"1"_s, u"Martin"_s}, {u"20261201"_s, u"1"_s, u"Martin"_s}});
    FrmMain &w = f.open();
    cBugList &list = w.salesList();
    // The sale is selected by number because both rows show the same product, customer and date.
    QVERIFY(list.selectSale(2));
    f.interaction.answerNext([](QDialog &dialog) {
        auto &form = dynamic_cast<FrmVente &>(dialog);
        // Returning -1 for any other sale rejects the form, so opening the wrong sale fails the
        // checks below.
        if (form.loadedSale() != 2)
            return -1;
        // The sample sales lack the address the save requires.
        for (const int field : {12, 14, 15, 17, 36})
            form.grid()->Saisie(field)->setText(u"1"_s);
        form.grid()->Saisie(11)->setText(u"Béatrice"_s);
        form.Valider();
        return form.result();
    });
    f.answer("OK");
    w.commands().item(u"MODIF"_s)->trigger();
    QCOMPARE(f.interaction.modalCount, 2);
    // Only sale 2 changes; sale 1 keeps the first name the fixture gave it.
    QCOMPARE(f.database->sales().readSale(2).value->fields[Sale::Prenom], u"Béatrice"_s);
    QCOMPARE(f.database->sales().readSale(1).value->fields[Sale::Prenom], u"Anne"_s);
    // After the save, the modified sale is selected again and MODIF stays enabled.
    QCOMPARE(list.selectedSaleNumber(), 2);
    QVERIFY(w.commands().isEnabled(u"MODIF"_s));
}

void TestSalesIn::droppedNotificationIsReviewedAndSaved()
{
    MainWindowFixture f;
    f.settings->storeText(Settings::Month, u"12"_s);
    f.settings->storeText(Settings::ChannelFilter, u"2"_s);
    FrmMain &w = f.open();
    // With no sale shown, ENVOIDOCTOUS is off.
    QVERIFY(!w.commands().isEnabled(u"ENVOIDOCTOUS"_s));

    QMimeData data;
    // Subject and date lines are put before the sample body, and the review form's title shows
    // that subject.
    data.setText(u"Objet: [Vente Ruroded!]\r\nDate: 15/03/2024\r\n"_s +
                 fixtureText("notification-fr.eml"));
    QString title;
    f.interaction.answerNext([&title](QDialog &dialog) {
        auto &review = dynamic_cast<FrmWorking &>(dialog);
        title = review.grid()->title();
        review.grid()->TypeProd()->setEditText(u"Logiciel"_s);
        review.Valider();
        return review.result();
    });
    f.answer("OK");
    w.importDroppedMail(readDroppedMail(data));
    // Two modals open: the review form and the confirmation message.
    QCOMPARE(f.interaction.modalCount, 2);
    QCOMPARE(title, u"[Vente Ruroded!]"_s);
    QVERIFY(f.database->sales().readSale(1).value);
    // The grid shows every month of every year: the new sale is there.
    QVERIFY(w.salesList().selectSale(1));
    QVERIFY(w.commands().isEnabled(u"ENVOIDOCTOUS"_s));
}

void TestSalesIn::droppedOtherTextOpensNothing()
{
    MainWindowFixture f;
    FrmMain &w = f.open();
    QMimeData data;
    data.setText(u"Bonjour, voici une lettre ordinaire."_s);
    // Text that is not a sale notification opens no dialog.
    w.importDroppedMail(readDroppedMail(data));
    QCOMPARE(f.interaction.modalCount, 0);

    // An .eml file that cannot be read is told, and nothing else happens.
    QMimeData missing;
    missing.setUrls({QUrl::fromLocalFile(f.home + u"/absent.eml"_s)});
    QStringList shown;
    f.answer("OK", &shown);
    // Only the message about the unreadable file is shown, so one modal opens.
    w.importDroppedMail(readDroppedMail(missing));
    QCOMPARE(shown.size(), 1);
    QCOMPARE(f.interaction.modalCount, 1);
}

void TestSalesIn::passingOverTheWindowOpensNothing()
{
    MainWindowFixture f;
    FrmMain &w = f.open();
    QMimeData data;
    data.setText(fixtureText("notification-fr.eml"));
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // A drag entering the window is accepted but imports nothing; events are then processed so
    // that any queued import would have run.
    QCoreApplication::sendEvent(&w, &enter);
    QVERIFY(enter.isAccepted());
    QCoreApplication::processEvents();
    QCOMPARE(f.interaction.modalCount, 0);
}

// A change committed by a window over the main window (here the products window) shows in
// the grid once the command is over: a burst of commits refills it once, and a change rolled
// back refills nothing.
void TestSalesIn::committedChangesRefillTheGridOnce()
{
    MainWindowFixture f;
    f.settings->storeText(Settings::Month, u"12"_s);
    f.settings->storeText(Settings::ChannelFilter, u"2"_s);
    FrmMain &w = f.open();
    QCoreApplication::processEvents();
    // Counts the grid model's resets from here on; the events of opening ran first, so they are
    // not counted.
    QSignalSpy resets(w.grid()->model(), &QAbstractItemModel::modelReset);

    const auto sale = [](const QString &lastName) {
        Sale added;
        added[Sale::DateAchat] = u"20261201"_s;
        added[Sale::Partenaire] = u"1"_s;
        added[Sale::Nom] = lastName;
        return added;
    };
    bool saved = false;
    // The dialog opened by DIVERSPROD stands for the products window and adds two sales while it
    // is open.
    f.interaction.answerNext([&](QDialog &) {
        saved = f.database->sales().addSale(sale(u"Martin"_s)) &&
                f.database->sales().addSale(sale(u"Durand"_s));
        return 0;
    });
    QCOMPARE(w.salesList().rowCount(), 0);
    w.commands().item(u"DIVERSPROD"_s)->trigger();
    QVERIFY(saved);
    const int shown = w.salesList().rowCount();
    QVERIFY(shown >= 2);
    // Lets any deferred refill run before the resets are counted.
    QCoreApplication::processEvents();
    // As many resets as one refill of these sales makes.
    const qsizetype afterCommand = resets.count();
    resets.clear();
    w.RefreshSalesGrid();
    QVERIFY(resets.count() > 0);
    // The command's resets must equal those of one refill, so the two added sales did not refill
    // the grid twice.
    QCOMPARE(afterCommand, resets.count());

    resets.clear();
    DbStatus undone;
    f.interaction.answerNext([&](QDialog &) {
        // inTransaction runs the lambda, and the failure returned after adding Petit makes the
        // addition roll back.
        undone = f.database->inTransaction([&] {
            if (const auto added = f.database->sales().addSale(sale(u"Petit"_s)); !added)
                return added.status;
            return DbStatus::failure(u"abandoned"_s);
        });
        return 0;
    });
    w.commands().item(u"DIVERSPROD"_s)->trigger();
    QCoreApplication::processEvents();
    QCOMPARE(undone.message, u"abandoned"_s);
    // The rolled-back change refills nothing, and the row count is unchanged.
    QCOMPARE(resets.count(), 0);
    QCOMPARE(w.salesList().rowCount(), shown);
}

QTEST_MAIN(TestSalesIn)
#include "tst_salesin.moc"

/*
 * Drives the main window's customer commands end to end through a MainWindowFixture with two
 * December sales. Every modal window is answered by a callback queued with answerNext before the
 * command that opens it, and the customers window's callback itself sets fields, chooses a
 * document, validates and then fires the context-menu commands while it is still open, so those
 * callbacks nest. Results are read afterwards: the count of modal windows, the licence window's
 * source, the envelope's lines, the arguments noted by a script standing in for the mail program,
 * and the refilled grid.
 */
#include "../mainwindow/tst_frmmain_fixture.h"
#include "ScratchFolder.h"

#include "CommandRegistry.h"
#include "FrmClients.h"
#include "FrmEtiquette.h"
#include "FrmLicence.h"
#include "MailSettings.h"
#include "cBugList.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

// The main window's commands of the customers: the window that "DIVERSCLIENTS" opens, the
// commands of its context menus while it is open, and the licence window from the grid.
class TestCustomerCommands : public QObject
{
    Q_OBJECT
private slots:
    void customersWindowAndItsCommands();
    void licenceFromTheSalesGrid();
};

namespace {
void showDecember(MainWindowFixture &f)
{
    // These values match the sales' dates, December 2026.
    f.settings->storeText(Settings::Month, u"12"_s);
    f.settings->storeText(Settings::YearText, u"2026"_s);
}
} // namespace

void TestCustomerCommands::customersWindowAndItsCommands()
{
    MainWindowFixture f;
    f.addSales({{u"20261201"_s, u"1"_s, u"Martin"_s}, {u"20261202"_s, u"1"_s, u"Petit"_s}});
    showDecember(f);
    // The desktop's mail program is a script that notes its arguments.
    const QString script = f.home + u"/compose.sh"_s;
    // The script appends each argument followed by "|" to a file named after itself with ".out"
    // added.
    QVERIFY(writeScript(script, "#!/bin/sh\nprintf '%s|' \"$@\" >> \"$0.out\"\n"));
    MailSettings mail;
    mail.composeCommand = u"\"%1\" {subject} {file}"_s.arg(script);
    mail.save(*f.settings);
    const QString document = f.home + u"/facture.pdf"_s;
    // Creates the file that the queued file answer below hands to chooseDocument.
    QFile(document).open(QIODevice::WriteOnly);

    FrmMain &w = f.open();
    bool hiddenMeanwhile = false;
    std::optional<FrmLicence::Source> source;
    QString envelopeText;
    f.interaction.answerNext([&](QDialog &dialog) {
        auto &window = dynamic_cast<FrmClients &>(dialog);
        window.Saisie(FrmClients::Name)->setText(u"martin-durand"_s);
        window.Saisie(FrmClients::Address1)->setText(u"2 rue basse"_s);
        window.Saisie(FrmClients::Postcode)->setText(u"75001"_s);
        window.Saisie(FrmClients::Town)->setText(u"paris"_s);
        window.Saisie(FrmClients::Country)->setText(u"france"_s);
        f.interaction.fileAnswers.push_back(document);
        window.chooseDocument();
        window.Valider();
        // The context menu's commands act on the window that is open.
        window.purchasesMouseReleased(Qt::LeftButton, QPoint());
        // Inside these callbacks, which must return an int, failures are reported with
        // QTest::qFail instead of QVERIFY; ENVOIDOC1 must be on, as a document was chosen, and
        // ENVOILICENCE1 off.
        if (!w.commands().isEnabled(u"ENVOIDOC1"_s) || w.commands().isEnabled(u"ENVOILICENCE1"_s))
            QTest::qFail("the purchase's commands do not follow its files", __FILE__, __LINE__);
        w.commands().item(u"ENVOIDOC1"_s)->trigger();
        // Queued before GENERERLICENCE1 so it answers the licence window; it records whether the
        // customers window was hidden at that moment and which source the licence window was
        // given.
        f.interaction.answerNext([&](QDialog &licence) {
            hiddenMeanwhile = !window.isVisible() && dynamic_cast<FrmLicence *>(&licence);
            if (auto *opened = dynamic_cast<FrmLicence *>(&licence))
                source = opened->source();
            return int(QDialog::Rejected);
        });
        w.commands().item(u"GENERERLICENCE1"_s)->trigger();
        if (!window.isVisible())
            QTest::qFail("the customers window stays hidden", __FILE__, __LINE__);
        // The envelope of the customer shown, from the fields as they stand.
        f.interaction.answerNext([&](QDialog &shown) {
            if (auto *envelope = dynamic_cast<FrmEtiquette *>(&shown))
                for (const QString &line : envelope->lines())
                    envelopeText += line + u'|';
            return int(QDialog::Rejected);
        });
        // The town is changed without validating, with blanks around it, so the envelope must use
        // the field as it stands, trimmed.
        window.Saisie(FrmClients::Town)->setText(u"  Lyon  "_s);
        w.commands().item(u"CREERETIQUETTE1"_s)->trigger();
        // Rejecting ends the customers window, after which the DIVERSCLIENTS trigger returns.
        return int(QDialog::Rejected);
    });
    w.commands().item(u"DIVERSCLIENTS"_s)->trigger();
    // Three modal windows: customers, licence and envelope.
    QCOMPARE(f.interaction.modalCount, 3);
    QVERIFY(hiddenMeanwhile);
    QVERIFY2(envelopeText.contains(u"75001 Lyon|"_s), qPrintable(envelopeText));
    QCOMPARE(source, FrmLicence::Source::Customers);
    QFile out(script + u".out"_s);
    QVERIFY(out.open(QIODevice::ReadOnly));
    // Only the subject and the file reach the script, as composeCommand names only those two
    // placeholders.
    QCOMPARE(QString::fromUtf8(out.readAll()), u"Document : Kado|%1|"_s.arg(document));
    // The grid was refilled: it shows the new name.
    bool found = false;
    // Column 4 holds the customer; the name typed as "martin-durand" must show with a capital
    // first letter.
    for (int row = 1; row <= w.salesList().rowCount(); ++row)
        found = found || w.salesList().cellText(row, 4).contains(u"Martin-durand"_s);
    QVERIFY(found);
}

void TestCustomerCommands::licenceFromTheSalesGrid()
{
    MainWindowFixture f;
    f.addSales({{u"20261201"_s, u"1"_s, u"Martin"_s}});
    showDecember(f);
    FrmMain &w = f.open();
    int saleRow = 0;
    // The last sale row of the grid is kept.
    for (int row = 1; row <= w.salesList().rowCount(); ++row)
        if (w.salesList().isSaleRow(row))
            saleRow = row;
    QVERIFY(saleRow > 0);
    w.salesList().setSelectedRow(saleRow);
    QString parameters;
    std::optional<FrmLicence::Source> source;
    f.interaction.answerNext([&](QDialog &dialog) {
        auto &licence = dynamic_cast<FrmLicence &>(dialog);
        parameters = licence.AfficherListes();
        source = licence.source();
        return int(QDialog::Rejected);
    });
    w.commands().item(u"GENERERLICENCE"_s)->trigger();
    QCOMPARE(source, FrmLicence::Source::SalesGrid);
    // No slot has chosen a label yet: nine empty values.
    QCOMPARE(parameters, QStringList(9, u"\"\""_s).join(u','));
}

QTEST_MAIN(TestCustomerCommands)
#include "tst_customercommands.moc"

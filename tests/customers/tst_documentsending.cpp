/*
 * Checks sending attached files to customers, each test starting from a fresh CustomersFixture set
 * up by init. For the desktop program, init writes a shell script as the compose command that
 * appends one line per message with subject, file, address and name separated by "|", and refuses
 * the subject "Document pour Boom" with exit code 3; sent() reads those lines back. GridStub
 * stands for the main grid, and DocumentSending, given the fixture's context, database and a
 * MailSender, walks its rows or reads the customers window. The two SMTP tests point the sender at
 * a local SmtpSink that keeps messages or a SilentServer that never answers.
 */
#include "CustomersFixture.h"
#include "GridStub.h"
#include "ScratchFolder.h"
#include "SilentServer.h"

#include "AttachmentMail.h"
#include "DocumentSending.h"
#include "FrmClients.h"
#include "MailSender.h"
#include "SmtpSink.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTimer>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using AttachmentMail::Kind;

// Sending attached files: the values of each message, the files that send nothing, and the
// sending to every customer that stops at the first failure. A recording script stands for
// the desktop's mail program; it fails for the subject "Document pour Boom".
class TestDocumentSending : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void messageValues_data();
    void messageValues();
    void toEveryCustomerSkipsGroupsAndMissingFiles();
    void toEveryCustomerStopsAtTheFirstFailure();
    void selectedSaleOfTheGrid();
    void customersWindowSendsTheFileItShows();
    void toEveryCustomerBySmtp();
    void toEveryCustomerStopsWhenASendingIsCancelled();

private:
    // The messages the script received: subject, file, address, name each.
    QList<QStringList> sent() const;
    QString makeFile(const QString &name) const;
    // Sending through Kadrun's own window to a plain SMTP server on this machine.
    static MailSettings smtpTo(quint16 port, int timeoutSeconds);

    std::unique_ptr<CustomersFixture> f;
    MailSettings m_settings;
    QString m_out;
};

void TestDocumentSending::init()
{
    f = std::make_unique<CustomersFixture>();
    const QString script = f->home + u"/compose.sh"_s;
    m_out = script + u".out"_s;
    // Each call writes its arguments and a newline, so one line per message; the refused subject
    // writes nothing and exits with 3 after printing "refused" to standard error.
    QVERIFY(writeScript(
        script, "#!/bin/sh\n[ \"$1\" = 'Document pour Boom' ] && { echo refused >&2; exit 3; }\n"
                "printf '%s|' \"$@\" >> \"$0.out\"\necho >> \"$0.out\"\n"));
    m_settings.sending = MailSettings::Sending::DesktopProgram;
    // The placeholder order fixes the order of the fields in each line that sent() returns.
    m_settings.composeCommand = u"\"%1\" {subject} {file} {address} {name}"_s.arg(script);
}

QList<QStringList> TestDocumentSending::sent() const
{
    QFile file(m_out);
    QList<QStringList> messages;
    // No output file means no message was sent: an empty list.
    if (!file.open(QIODevice::ReadOnly))
        return messages;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        QStringList parts = line.split(u'|');
        // Each argument is followed by "|", so splitting leaves an empty last piece: "a|b|c|d|"
        // gives five parts, and four after this.
        parts.removeLast();
        messages << parts;
    }
    return messages;
}

MailSettings TestDocumentSending::smtpTo(quint16 port, int timeoutSeconds)
{
    MailSettings settings;
    settings.sending = MailSettings::Sending::Smtp;
    settings.smtp.host = u"127.0.0.1"_s;
    settings.smtp.port = port;
    // No encryption is asked for, so the sender talks plain SMTP to the loopback server.
    settings.smtp.security = SmtpAccount::Security::None;
    settings.smtp.fromAddress = u"vendeur@example.com"_s;
    settings.smtp.timeoutSeconds = timeoutSeconds;
    return settings;
}

QString TestDocumentSending::makeFile(const QString &name) const
{
    const QString path = f->home + u'/' + name;
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    // One byte, so the file exists on disk; the returned path is what the sales records store.
    file.write("x");
    return path;
}

void TestDocumentSending::messageValues_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("fromGrid");
    QTest::addColumn<QStringList>("expected"); // name, address, subject, file
    // From a grid row the name, address and product come from columns 4, 5 and 6, and the file
    // path is trimmed; the kind picks the subject: "Document : ", "Licence : " or "Document pour "
    // before the product.
    QTest::newRow("grid document")
        << int(Kind::Document) << true
        << QStringList{u"Anne Martin"_s, u"anne@b.fr"_s, u"Document : Kado"_s, u"/tmp/f.pdf"_s};
    QTest::newRow("grid licence") << int(Kind::Licence) << true
                                  << QStringList{u"Anne Martin"_s, u"anne@b.fr"_s,
                                                 u"Licence : Kado"_s, u"/tmp/f.pdf"_s};
    QTest::newRow("grid, every customer")
        << int(Kind::DocumentToAll) << true
        << QStringList{u"Anne Martin"_s, u"anne@b.fr"_s, u"Document pour Kado"_s, u"/tmp/f.pdf"_s};
    // The customers window's values are trimmed and the name is built last name first: " Martin "
    // and "Anne  " give "Martin Anne".
    QTest::newRow("customers window, trimmed")
        << int(Kind::Licence) << false
        << QStringList{u"Martin Anne"_s, u"anne@b.fr"_s, u"Licence : Kado"_s, u"/tmp/f.pdf"_s};
}

void TestDocumentSending::messageValues()
{
    QFETCH(int, kind);
    QFETCH(bool, fromGrid);
    QFETCH(QStringList, expected);
    GridStub grid;
    grid.addSale(7, u"Anne Martin"_s, u"anne@b.fr"_s, u"Kado"_s);
    const OutgoingMail mail =
        fromGrid ? AttachmentMail::forGridRow(grid, 1, Kind(kind), u" /tmp/f.pdf "_s)
                 : AttachmentMail::forCustomer(u" Martin "_s, u"Anne  "_s, u" anne@b.fr "_s,
                                               u"Kado"_s, Kind(kind), u"/tmp/f.pdf"_s);
    QCOMPARE(
        (QStringList{mail.recipientName, mail.recipientAddress, mail.subject, mail.attachmentPath}),
        expected);
    // No message text is set for any kind.
    QVERIFY(mail.text.isEmpty());
}

void TestDocumentSending::toEveryCustomerSkipsGroupsAndMissingFiles()
{
    const qint64 kado = f->addProduct(u"Kado"_s);
    const qint64 anne1 = f->addSale(u"Martin"_s, u"Anne"_s, u"anne@b.fr"_s, kado);
    const qint64 anne2 = f->addSale(u"Martin"_s, u"Anne"_s, u"anne@b.fr"_s, kado);
    const qint64 noDocument = f->addSale(u"Petit"_s, u"Léa"_s, u"lea@b.fr"_s, kado);
    const qint64 fileGone = f->addSale(u"Roux"_s, u"Paul"_s, u"paul@b.fr"_s, kado);
    const QString first = makeFile(u"un.pdf"_s), second = makeFile(u"deux.pdf"_s);
    // Two sales get existing files and one a path to a file never made; noDocument keeps no file.
    for (auto [sale, path] :
         {std::pair{anne1, first}, {anne2, second}, {fileGone, f->home + u"/parti.pdf"_s}}) {
        Sale stored = f->stored(sale);
        stored[Sale::Document] = path;
        QVERIFY(f->database->sales().updateSale(stored));
    }
    GridStub grid;
    grid.addGroup(u"Martin Anne"_s);
    grid.addSale(anne1, u"Martin Anne"_s, u"anne@b.fr"_s, u"Kado"_s);
    grid.addSale(anne2, u"Martin Anne"_s, u"anne@b.fr"_s, u"Kado Pro"_s);
    grid.addGroup(u"Others"_s);
    grid.addSale(noDocument, u"Petit Léa"_s, u"lea@b.fr"_s, u"Kado"_s);
    grid.addSale(fileGone, u"Roux Paul"_s, u"paul@b.fr"_s, u"Kado"_s);

    MailSender sender(f->ctx, m_settings);
    QVERIFY(DocumentSending(f->ctx, *f->database, sender).SendDocumentToAll(grid));
    // The subject uses the grid's product column, so the second sale's "Kado Pro" appears though
    // its stored product is Kado; the file comes from the stored sale.
    QCOMPARE(sent(), (QList<QStringList>{
                         {u"Document pour Kado"_s, first, u"anne@b.fr"_s, u"Martin Anne"_s},
                         {u"Document pour Kado Pro"_s, second, u"anne@b.fr"_s, u"Martin Anne"_s}}));
    // Group rows, a sale without a file and a file that is gone are all passed over without any
    // window.
    QCOMPARE(f->interaction.modalCount, 0);
}

void TestDocumentSending::toEveryCustomerStopsAtTheFirstFailure()
{
    const qint64 kado = f->addProduct(u"Kado"_s);
    GridStub grid;
    QList<qint64> sales;
    // Products Un, Deux, Boom, Quatre; the script refuses the third, so Quatre must never be
    // tried.
    for (const QString &product : {u"Un"_s, u"Deux"_s, u"Boom"_s, u"Quatre"_s}) {
        const qint64 sale = f->addSale(u"Martin"_s, u"Anne"_s, u"anne@b.fr"_s, kado);
        Sale stored = f->stored(sale);
        stored[Sale::Document] = makeFile(product + u".pdf"_s);
        QVERIFY(f->database->sales().updateSale(stored));
        grid.addSale(sale, u"Martin Anne"_s, u"anne@b.fr"_s, product);
        sales << sale;
    }
    // Queued before the sending so the failure's message box is recorded and closed.
    f->expectMessage();
    MailSender sender(f->ctx, m_settings);
    QVERIFY(!DocumentSending(f->ctx, *f->database, sender).SendDocumentToAll(grid));
    // Only the two messages before Boom reached the output.
    QCOMPARE(sent().size(), 2);
    QCOMPARE(sent().last().first(), u"Document pour Deux"_s);
    QCOMPARE(f->messages.size(), 1);
    QVERIFY2(f->messages[0].startsWith(u"L'envoi s'est arrêté à la vente n° %1 : "_s.arg(sales[2])),
             qPrintable(f->messages[0]));
    // The message must carry either the script's error output or its exit code.
    QVERIFY2(f->messages[0].contains(u"refused"_s) || f->messages[0].contains(u"3"_s),
             qPrintable(f->messages[0]));
}

void TestDocumentSending::selectedSaleOfTheGrid()
{
    const qint64 kado = f->addProduct(u"Kado"_s);
    const qint64 sale = f->addSale(u"Martin"_s, u"Anne"_s, u"anne@b.fr"_s, kado);
    const QString licence = makeFile(u"cle.lic"_s);
    Sale stored = f->stored(sale);
    // The stored licence path has blanks around it; the line sent must hold the path trimmed.
    stored[Sale::Licence] = u"  "_s + licence + u" "_s;
    stored[Sale::Document] = f->home + u"/absent.pdf"_s;
    QVERIFY(f->database->sales().updateSale(stored));
    GridStub grid;
    grid.addGroup(u"Kado"_s);
    grid.addSale(sale, u"Martin Anne"_s, u"anne@b.fr"_s, u"Kado"_s);
    MailSender sender(f->ctx, m_settings);
    DocumentSending sending(f->ctx, *f->database, sender);

    grid.selected = 1; // a group row names no sale
    QVERIFY(sending.sendFromGrid(grid, SalesDatabase::SaleFile::Licence));
    grid.selected = 2;
    QVERIFY(sending.sendFromGrid(grid,
                                 SalesDatabase::SaleFile::Document)); // no file: nothing, silently
    QVERIFY(sending.sendFromGrid(grid, SalesDatabase::SaleFile::Licence));
    QCOMPARE(sent(), (QList<QStringList>{
                         {u"Licence : Kado"_s, licence, u"anne@b.fr"_s, u"Martin Anne"_s}}));
    // None of the three cases opened a window.
    QCOMPARE(f->interaction.modalCount, 0);
}

void TestDocumentSending::customersWindowSendsTheFileItShows()
{
    const qint64 kado = f->addProduct(u"Kado"_s);
    f->addSale(u"Martin"_s, u"Anne"_s, u"anne@b.fr"_s, kado);
    FrmClients window(f->ctx, f->settings, *f->database, &f->menus);
    QVERIFY(window.load());
    const QString chosen = makeFile(u"nouveau.pdf"_s);
    f->interaction.fileAnswers.push_back(chosen);
    window.chooseDocument(); // not saved
    window.Saisie(FrmClients::FirstName)->setText(u" Anne-Marie "_s);
    MailSender sender(f->ctx, m_settings);
    DocumentSending sending(f->ctx, *f->database, sender);
    // The window's unsaved choices are sent: the chosen file and the edited first name, trimmed,
    // giving "Martin Anne-Marie".
    QVERIFY(sending.sendFromCustomers(window, SalesDatabase::SaleFile::Document));
    QVERIFY(sending.sendFromCustomers(window, SalesDatabase::SaleFile::Licence)); // none: nothing
    QCOMPARE(sent(), (QList<QStringList>{
                         {u"Document : Kado"_s, chosen, u"anne@b.fr"_s, u"Martin Anne-Marie"_s}}));
}

// Through Kadrun's compose window and a real SMTP server on the loopback.
void TestDocumentSending::toEveryCustomerBySmtp()
{
    SmtpSink sink;
    const QString why = sink.start(); // a missing aiosmtpd fails the run
    QVERIFY2(why.isEmpty(), qPrintable(why));
    const MailSettings settings = smtpTo(sink.port(), 10);

    const qint64 kado = f->addProduct(u"Kado"_s);
    GridStub grid;
    for (const QString &customer : {u"Martin"_s, u"Petit"_s}) {
        const qint64 sale =
            f->addSale(customer, u"Anne"_s, customer.toLower() + u"@example.org"_s, kado);
        Sale stored = f->stored(sale);
        stored[Sale::Document] = makeFile(customer + u".pdf"_s);
        QVERIFY(f->database->sales().updateSale(stored));
        grid.addSale(sale, customer + u" Anne"_s, customer.toLower() + u"@example.org"_s,
                     u"Kado"_s);
        // One answer per customer is queued, each clicking Envoyer in the compose window that the
        // sending opens.
        f->interaction.answerNext([](QDialog &window) {
            QTest::mouseClick(window.findChild<QWidget *>(u"Envoyer"_s), Qt::LeftButton);
            return window.result();
        });
    }
    MailSender sender(f->ctx, settings);
    QVERIFY(DocumentSending(f->ctx, *f->database, sender).SendDocumentToAll(grid));
    const QList<QByteArray> messages = sink.messages();
    QCOMPARE(messages.size(), 2);
    // Messages arrive in grid order: Martin's first, with its own address, subject and attachment
    // name.
    QVERIFY(messages[0].contains("martin@example.org"));
    QVERIFY(messages[0].contains("Subject: Document pour Kado"));
    QVERIFY(messages[0].contains("Martin.pdf"));
    QVERIFY(messages[1].contains("petit@example.org"));
}

// The server takes the connection and says nothing; the user stops the first sending in its
// window: nothing is told, and the next customer's compose window never opens.
void TestDocumentSending::toEveryCustomerStopsWhenASendingIsCancelled()
{
    SilentServer server;
    QVERIFY(server.isListening());
    // A timeout of a day leaves the cancel below as what is expected to end the first sending.
    const MailSettings settings = smtpTo(server.port(), 24 * 3600);

    const qint64 kado = f->addProduct(u"Kado"_s);
    GridStub grid;
    for (const QString &customer : {u"Martin"_s, u"Petit"_s}) {
        const qint64 sale =
            f->addSale(customer, u"Anne"_s, customer.toLower() + u"@example.org"_s, kado);
        Sale stored = f->stored(sale);
        stored[Sale::Document] = makeFile(customer + u".pdf"_s);
        QVERIFY(f->database->sales().updateSale(stored));
        grid.addSale(sale, customer + u" Anne"_s, customer.toLower() + u"@example.org"_s,
                     u"Kado"_s);
    }
    // Only the first compose window gets an answer; modalCount then shows the second never opened.
    f->interaction.answerNext([](QDialog &window) {
        QTest::mouseClick(window.findChild<QWidget *>(u"Envoyer"_s), Qt::LeftButton);
        return window.result();
    });
    // After 300 ms, while the first sending waits on the silent server, the timer finds the
    // visible sending window and clicks Annuler.
    QTimer::singleShot(300, [] {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->objectName() == u"FrmSending" && window->isVisible())
                QTest::mouseClick(window->findChild<QWidget *>(u"Annuler"_s), Qt::LeftButton);
    });
    MailSender sender(f->ctx, settings);
    // A cancelled sending makes the whole run report false.
    QVERIFY(!DocumentSending(f->ctx, *f->database, sender).SendDocumentToAll(grid));
    QCOMPARE(f->interaction.modalCount, 1);
    QVERIFY(f->messages.isEmpty());
}

QTEST_MAIN(TestDocumentSending)
#include "tst_documentsending.moc"

// Printing through a real print system: a CUPS scheduler of the test's own with a cups-pdf
// queue, whose PDF files poppler reads back; and the queues that refuse a job.

#include "../mainwindow/tst_frmmain_fixture.h"
#include "CupsServer.h"
#include "PdfText.h"

#include "CommandDispatcher.h"
#include "CommandItem.h"
#include "CommandRegistry.h"
#include "FrmEtiquette.h"
#include "PrintQueue.h"

#include <QPrinter>

using namespace Qt::StringLiterals;

namespace {
const QString Queue = u"Kadrun_PDF"_s;
constexpr double Points = 72.0 / 600.0; // one printer pixel of the layouts, in PDF points
} // namespace

class TestCupsPrint : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void salesListComesOutOfTheQueue();
    void envelopeComesOutOnItsOwnPage();
    void refusedJobIsSaidWithTheReason_data();
    void refusedJobIsSaidWithTheReason();
    void reasonIsInTheSellersLanguage_data();
    void reasonIsInTheSellersLanguage();

private:
    static void run(FrmMain &window, const QString &key)
    {
        CommandItem *item = window.commands().item(key);
        QVERIFY2(item, qPrintable(key));
        window.dispatcher().OnCommand(*item);
    }
    // What came out of the queue for the job just sent: the pages of the file that cups-pdf
    // wrote (new or rewritten since `before`, then removed), as seen, that is turned by their
    // rotation; and the words of the document that the scheduler received. The words are
    // read there: cups-pdf makes its file from PostScript, which loses the fonts' link to
    // the characters, so poppler reads no text back from it.
    struct Printed
    {
        QList<QSizeF> pages;
        PdfText sent;
        QString error;
    };
    Printed printedJob(const QHash<QString, QDateTime> &before);

    CupsServer m_cups;
};

void TestCupsPrint::initTestCase()
{
    if (!CupsServer::isRoot())
        QSKIP("cups-pdf writes its files as root only; CI runs these tests as root");
    const QString why = m_cups.start();
    QVERIFY2(why.isEmpty(), qPrintable(why));
    m_cups.useEnvironment(); // before Qt's first question to CUPS
    const QString added = m_cups.addPdfQueue(Queue, true);
    QVERIFY2(added.isEmpty(), qPrintable(added));
}

void TestCupsPrint::cleanup()
{
    // Each test leaves the queue as it found it: there, taking and printing jobs.
    if (m_cups.run(u"lpstat"_s, {u"-p"_s, Queue}).isEmpty()) {
        m_cups.run(u"cupsenable"_s, {Queue});
        m_cups.run(u"cupsaccept"_s, {Queue});
    } else {
        m_cups.addPdfQueue(Queue, true);
    }
    m_cups.run(u"cancel"_s, {u"-a"_s});
}

TestCupsPrint::Printed TestCupsPrint::printedJob(const QHash<QString, QDateTime> &before)
{
    Printed printed;
    QString found;
    for (int i = 0; i < 600 && found.isEmpty(); ++i) {
        QTest::qWait(100);
        if (!m_cups.idle())
            continue;
        const QHash<QString, QDateTime> now = CupsServer::pdfFiles();
        for (auto it = now.begin(); it != now.end(); ++it) {
            if (!before.contains(it.key()) || before.value(it.key()) != it.value())
                found = it.key();
        }
    }
    if (found.isEmpty()) {
        printed.error =
            u"no file from cups-pdf in "_s + CupsServer::pdfFolder() + u'\n' + m_cups.log();
        return printed;
    }
    // "Page    1 size: 595 x 842 pts (A4)", "Page    1 rot:  90"
    QProcess info;
    info.start(u"pdfinfo"_s, {u"-f"_s, u"1"_s, u"-l"_s, u"1000"_s, found});
    info.waitForFinished(60000);
    QFile::remove(found);
    const QStringList lines = QString::fromLocal8Bit(info.readAllStandardOutput()).split(u'\n');
    for (const QString &line : lines) {
        const QStringList parts = line.simplified().split(u' ');
        if (parts.size() >= 6 && parts[0] == u"Page"_s && parts[2] == u"size:"_s)
            printed.pages.append(QSizeF(parts[3].toDouble(), parts[5].toDouble()));
        else if (parts.size() >= 4 && parts[0] == u"Page"_s && parts[2] == u"rot:"_s &&
                 parts[3].toInt() % 180 == 90 && !printed.pages.isEmpty())
            printed.pages.last().transpose();
    }
    if (printed.pages.isEmpty())
        printed.error = u"pdfinfo read no page: "_s + QString::fromLocal8Bit(info.readAll());
    printed.sent = PdfText::read(m_cups.lastJobDocument());
    if (!printed.sent.error.isEmpty())
        printed.error = printed.sent.error;
    return printed;
}

void TestCupsPrint::salesListComesOutOfTheQueue()
{
    MainWindowFixture f;
    f.addSales({{{u"20260314"_s, u"1"_s, u"Durand"_s}},
                {{u"20260315"_s, u"0"_s, u"Martin"_s}},
                {{u"20260316"_s, u"1"_s, u"Zola"_s}},
                {{u"20260317"_s, u"1"_s, u"Abel"_s}}});
    f.settings->storeText(Settings::ChannelFilter, u"1"_s); // web-shop sales only
    FrmMain &w = f.open();
    const auto before = CupsServer::pdfFiles();
    QStringList shown;
    f.answer("OK", &shown);
    run(w, u"PRINT"_s); // on the print system's default printer
    QCOMPARE(shown, QStringList{u"Impression terminée !"_s});

    const Printed printed = printedJob(before);
    QVERIFY2(printed.error.isEmpty(), qPrintable(printed.error));
    // Landscape pages, one sheet out for each: cups-pdf writes the sheet as a printer feeds
    // it, A4 upright, with the landscape page turned on it.
    const PdfText &pdf = printed.sent;
    QVERIFY(!pdf.pages.isEmpty());
    QCOMPARE(printed.pages.size(), pdf.pages.size());
    QVERIFY2(pdf.pages[0].width() > pdf.pages[0].height(), "the list is laid out in landscape");
    // Every sale of the selection once, the last row too; none outside it.
    for (const QString &reference : {u"R-Durand"_s, u"R-Zola"_s, u"R-Abel"_s, u"R-Martin"_s}) {
        const auto count =
            std::count_if(pdf.words.begin(), pdf.words.end(),
                          [&](const PdfWord &word) { return word.text == reference; });
        QCOMPARE(count, reference == u"R-Martin"_s ? 0 : 1);
    }
}

void TestCupsPrint::envelopeComesOutOnItsOwnPage()
{
    MainWindowFixture f;
    SalesDatabase database(f.home);
    FrmEtiquette window(f.ctx, *f.settings, database, FrmEtiquette::Mode::OneAddress);
    window.selectType(0); // 23 cm * 12 cm, offsets 14 and 6
    PostalAddress address;
    address.company = u"Ostrel SARL"_s;
    address.lastName = u"Durand"_s;
    address.firstName = u"Marie"_s;
    address.address1 = u"3 rue Haute"_s;
    address.postcode = u"75001"_s;
    address.city = u"Paris"_s;
    address.country = u"France"_s;
    window.RechargerInfoEtiquette2(address);
    const auto before = CupsServer::pdfFiles();
    QStringList shown;
    f.answer("OK", &shown);
    window.print();
    QCOMPARE(shown, QStringList{u"Impression terminée !"_s});

    const Printed printed = printedJob(before);
    QVERIFY2(printed.error.isEmpty(), qPrintable(printed.error));
    QCOMPARE(printed.pages.size(), 1);
    // The envelope is the page that comes out, its long side across.
    const QSizeF page = printed.pages[0];
    QVERIFY2(qAbs(page.width() - 230 * 72 / 25.4) < 2 && qAbs(page.height() - 120 * 72 / 25.4) < 2,
             qPrintable(u"page of %1 x %2 points"_s.arg(page.width()).arg(page.height())));
    // The lines at their offsets, in the document as the print system received it.
    const PdfText &pdf = printed.sent;
    const char *firstWords[] = {"Ostrel", "Durand", "3", "75001", "France"};
    for (int i = 0; i < 5; ++i) {
        const PdfWord *word = pdf.find(QLatin1String(firstWords[i]));
        QVERIFY2(word, firstWords[i]);
        // Every line starts at the offset, the country too (no blank before it).
        QVERIFY2(qAbs(word->xMin - 240 * 14 * Points) < 3, firstWords[i]);
        QVERIFY2(qAbs(word->yMin - (240 * 6 + 110 * i) * Points) < 5, firstWords[i]);
    }
}

void TestCupsPrint::refusedJobIsSaidWithTheReason_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<QString>("reason");
    QTest::newRow("stopped with a reason")
        << u"list"_s << QStringList{u"cupsdisable"_s, u"-r"_s, u"Plus de papier"_s, Queue}
        << u"Plus de papier"_s;
    QTest::newRow("stopped") << u"envelope"_s << QStringList{u"cupsdisable"_s, Queue}
                             << u"Paused"_s;
    QTest::newRow("rejecting jobs") << u"list"_s << QStringList{u"cupsreject"_s, Queue}
                                    << u"Destination \"%1\" is not accepting jobs."_s.arg(Queue);
    QTest::newRow("removed since chosen")
        << u"envelope"_s << QStringList{u"lpadmin"_s, u"-x"_s, Queue}
        << u"The printer or class does not exist."_s;
}

void TestCupsPrint::refusedJobIsSaidWithTheReason()
{
    QFETCH(QString, what);
    QFETCH(QStringList, command);
    QFETCH(QString, reason);
    MainWindowFixture f;
    f.addSales({{{u"20260314"_s, u"1"_s, u"Durand"_s}}});
    FrmMain &w = f.open();
    QPrinter chosen(QPrinter::HighResolution); // the printer that the seller chose
    QCOMPARE(chosen.printerName(), Queue);
    const QString changed = m_cups.run(command.first(), command.mid(1));
    QVERIFY2(changed.isEmpty(), qPrintable(changed));

    const auto before = CupsServer::pdfFiles();
    QStringList shown;
    f.answer("OK", &shown);
    if (what == u"list") {
        run(w, u"PRINT"_s);
    } else {
        SalesDatabase database(f.home);
        FrmEtiquette window(f.ctx, *f.settings, database, FrmEtiquette::Mode::OneAddress);
        auto choice = std::make_shared<PrinterChoice>();
        choice->keep(chosen);
        window.setPrinterChoice(choice);
        window.print();
    }
    QCOMPARE(shown, QStringList{u"L'imprimante %1 n'a pas pu commencer l'impression.\n%2"_s.arg(
                        Queue, reason)});
    // The scheduler holds no job (a job taken by a stopped queue would wait there), and
    // nothing came out.
    QTRY_VERIFY_WITH_TIMEOUT(m_cups.idle(), 10000);
    QCOMPARE(CupsServer::pdfFiles(), before);
}

void TestCupsPrint::reasonIsInTheSellersLanguage_data()
{
    QTest::addColumn<QLocale::Language>("language");
    QTest::addColumn<QString>("reason");
    QTest::newRow("English") << QLocale::English << u"The printer or class does not exist."_s;
    QTest::newRow("Spanish") << QLocale::Spanish << u"La impresora o clase no existe."_s;
    // The print system has no French for this one: Kadrun's own phrase stands.
    QTest::newRow("French, untranslated") << QLocale::French << u"Kadrun's own reason"_s;
}

// The language of the phrases is Qt's default locale: the print system is asked in it.
void TestCupsPrint::reasonIsInTheSellersLanguage()
{
    QFETCH(QLocale::Language, language);
    QFETCH(QString, reason);
    const QLocale before;
    QLocale::setDefault(QLocale(language));
    const QString said = PrintQueue::refusal(u"Nowhere"_s, u"Kadrun's own reason"_s);
    QLocale::setDefault(before);
    QCOMPARE(said, reason);
}

QTEST_MAIN(TestCupsPrint)
#include "tst_cupsprint.moc"

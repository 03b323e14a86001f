// kadrun-tool print-list: the sales list of a month written as a PDF by script, filtered and
// grouped as the main window would, and its refusals.

#include "CheapKeyDerivation.h"
#include "PdfText.h"
#include "SalesDatabase.h"
#include "ScratchFolder.h"

#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;

// Runs the tool as a separate process against one base that initTestCase builds, and checks its
// output by reading back the written PDF's text.
class TestPrintListTool : public QObject
{
    Q_OBJECT

    // The tool opens the bases made here: they are made as the program makes them.
    ProductKeyDerivation m_asTheProgram;
    // The scratch folder where initTestCase builds the sales base and where each test names its
    // PDF.
    QString home = scratchHome();

    // What one tool run leaves behind: its exit code plus its standard output and error, decoded
    // from UTF-8.
    struct Run
    {
        int status;
        QString out;
        QString err;
    };

    // Prepends the "print-list" command to the arguments and runs the program named by
    // KADRUN_TOOL. A run lasting over a minute stops the whole test program with qFatal, not just
    // the current test.
    Run tool(const QStringList &arguments)
    {
        QProcess process;
        process.start(qEnvironmentVariable("KADRUN_TOOL"),
                      QStringList{u"print-list"_s} + arguments);
        if (!process.waitForFinished(60000))
            qFatal("kadrun-tool did not finish");
        // A crash gives -1, so it never matches the 0, 1 or 2 the tests expect.
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    void addSale(SalesDatabase &database, qint64 product, const QString &date,
                 const QString &channel, const QString &lastName)
    {
        Sale sale;
        // The reference is "R-" plus the last name, so each sale can be found in the PDF text by
        // its customer.
        sale[Sale::ReferenceVente] = u"R-"_s + lastName;
        sale[Sale::DateAchat] = date;
        sale[Sale::Partenaire] = channel;
        sale[Sale::Nom] = lastName;
        sale[Sale::Prenom] = u"Anne"_s;
        sale[Sale::DesignationProduit] = QString::number(product);
        // QVERIFY fails the running test but only returns from this helper.
        QVERIFY(database.sales().addSale(sale));
    }

private slots:
    // Five sales, which the later tests count on: three in March 2026 (Durand and Zola on channel
    // "1", Martin on "0"), Petit in February 2026 and Ancien in January 2003.
    void initTestCase()
    {
        freshScratchHome();
        SalesDatabase database(home);
        const qint64 product = database.catalogue().addProduct(u"Kadrun"_s).value;
        addSale(database, product, u"20260310"_s, u"1"_s, u"Durand"_s);
        addSale(database, product, u"20260320"_s, u"1"_s, u"Zola"_s);
        addSale(database, product, u"20260312"_s, u"0"_s, u"Martin"_s);
        addSale(database, product, u"20260210"_s, u"1"_s, u"Petit"_s);
        addSale(database, product, u"20030105"_s, u"0"_s, u"Ancien"_s);
    }

    // Every month lists every year: the title names them all, not the current one.
    void everyMonthNamesEveryYear()
    {
        const QString pdf = home + u"/tout.pdf"_s;
        // With "all" months, the 2003 sale is listed even though 2026 is given as the year.
        const Run run = tool({u"--pdf"_s, pdf, u"--month"_s, u"all"_s, u"--year=2026"_s});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        const PdfText text = PdfText::read(pdf);
        QVERIFY2(text.error.isEmpty(), qPrintable(text.error));
        QVERIFY(text.find(u"R-Ancien"_s));
        QVERIFY(text.find(u"années"_s));
        QVERIFY(text.find(u"2003"_s));
        QVERIFY(!text.find(u"l'année"_s));
    }

    void writesTheMonthAsFilteredAndGrouped()
    {
        const QString pdf = home + u"/mars.pdf"_s;
        // March, 2026 and channel "shop" keep only Durand and Zola. Martin's sale is stored on
        // channel "0" and Petit's is in February.
        const Run run = tool({u"--pdf"_s, pdf, u"--month"_s, u"3"_s, u"--year=2026"_s,
                              u"--channel"_s, u"shop"_s, u"--sort"_s, u"TRI:3"_s});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        // Standard output is exactly the PDF path followed by the page count.
        QCOMPARE(run.out, pdf + u" : 1 page(s)\n"_s);
        const PdfText text = PdfText::read(pdf);
        QVERIFY2(text.error.isEmpty(), qPrintable(text.error));
        QVERIFY(text.find(u"2026"_s));
        QVERIFY(text.find(u"R-Durand"_s));
        QVERIFY(text.find(u"R-Zola"_s));
        QVERIFY(!text.find(u"R-Martin"_s)); // another channel
        QVERIFY(!text.find(u"R-Petit"_s));  // another month
        // "TRI:3" groups by the customer, first name first: a heading, not a column.
        QVERIFY(text.find(u"Prénom,"_s));
        // Both sales have the first name Anne, so they fall under a single customer heading.
        QVERIFY(text.find(u"Anne,"_s));
    }

    void noSaleWritesNoFile()
    {
        const QString pdf = home + u"/vide.pdf"_s;
        // July 2026 has no sale. This is reported on standard error but still ends with status 0.
        // The year is also given here as a separate argument instead of "--year=".
        const Run run = tool({u"--pdf"_s, pdf, u"--month"_s, u"7"_s, u"--year"_s, u"2026"_s});
        QCOMPARE(run.status, 0);
        QVERIFY(run.err.contains(u"aucune vente"_s));
        QVERIFY(!QFile::exists(pdf));
    }

    // Bad arguments end with status 2. A file that cannot be written ends with status 1.
    void refusals_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        const QString pdf = home + u"/x.pdf"_s;
        QTest::newRow("no file") << QStringList{u"--month"_s, u"3"_s} << 2;
        QTest::newRow("month 13") << QStringList{u"--pdf"_s, pdf, u"--month"_s, u"13"_s} << 2;
        QTest::newRow("short year") << QStringList{u"--pdf"_s, pdf, u"--year"_s, u"26"_s} << 2;
        QTest::newRow("unknown channel")
            << QStringList{u"--pdf"_s, pdf, u"--channel"_s, u"web"_s} << 2;
        QTest::newRow("unknown sort") << QStringList{u"--pdf"_s, pdf, u"--sort"_s, u"TRI:9"_s} << 2;
        QTest::newRow("an argument") << QStringList{u"--pdf"_s, pdf, u"extra"_s} << 2;
        // The "absent" folder is never created, so the PDF cannot be written there.
        QTest::newRow("unwritable file") << QStringList{u"--pdf"_s, home + u"/absent/x.pdf"_s} << 1;
    }

    void refusals()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        const Run run = tool(arguments);
        QCOMPARE(run.status, status);
        // Each refusal message starts with the tool's name and " : ".
        QVERIFY(run.err.contains(u"kadrun-tool : "_s));
        QVERIFY(!QFile::exists(home + u"/x.pdf"_s));
    }
};

QTEST_GUILESS_MAIN(TestPrintListTool)
#include "tst_printlisttool.moc"

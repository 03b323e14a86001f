#include "EnvelopeLayout.h"
#include "PagePrinter.h"
#include "PdfText.h"
#include "PrintFixtures.h"
#include "SalesListLayout.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// 600-dpi units to PDF points.
constexpr double Points = 72.0 / 600.0;
constexpr double MarginPoints = 5 * 72 / 25.4;

} // namespace

// The painter's output read back by poppler: the texts, their pages and their places.
class TestPrintedPdf : public QObject
{
    Q_OBJECT
private slots:
    void salesListLandsWhereLaidOut();
    void envelopeLinesStandAtOffset();
    void longEnvelopeLineStaysOnTheEnvelope();
    void unwritableFileIsRefused();
    void stoppedWritingLeavesTheOlderFile();

private:
    QTemporaryDir m_dir;
};

void TestPrintedPdf::salesListLandsWhereLaidOut()
{
    TableList list;
    list.type(u"Logiciels"_s).group(6, u"Kadrun"_s);
    for (int i = 1; i <= 60; ++i) {
        list.sale({u"V-%1"_s.arg(i), u"Logiciels"_s, u"2026/03/14"_s, u"Durand, Marie"_s,
                   u"marie@exemple.fr"_s, u"Kadrun"_s});
    }
    // The shop's 13-digit references, and a customer's name longer than any column may be.
    const QString longName = u"Martin-Delacroix-Beauregard-Saint-Exupéry-de-Montmorency, "
                             u"Marie-Christine-Anne-Sophie"_s;
    list.sale({u"4002761953120"_s, u"Logiciels"_s, u"2026/03/15"_s, longName, u"mc@exemple.fr"_s,
               u"Kadrun"_s});
    std::vector<PrintPage> laidOut;
    const QString path = m_dir.filePath(u"liste.pdf"_s);
    QString error;
    QVERIFY2(PagePrinter::writePdf(
                 path, PagePrinter::listPdfLayout(),
                 [&](QSize printable) {
                     laidOut = SalesListLayout(printable).layout(list, u"Ventes de l'année "_s,
                                                                 u"2026"_s, 6);
                     return laidOut;
                 },
                 &error),
             qPrintable(error));

    const PdfText pdf = PdfText::read(path);
    QVERIFY2(pdf.error.isEmpty(), qPrintable(pdf.error));
    QCOMPARE(pdf.pages.size(), qsizetype(laidOut.size()));
    QVERIFY(pdf.pages.size() >= 2);
    QVERIFY(pdf.pages[0].width() > pdf.pages[0].height()); // landscape

    const PdfWord *title = pdf.find(u"Ventes"_s);
    QVERIFY(title);
    QCOMPARE(title->page, 0);
    QVERIFY(qAbs(title->xMin - (MarginPoints + 100 * Points)) < 2);
    QVERIFY(qAbs(title->yMin - (MarginPoints + 40 * Points)) < 4);
    QVERIFY(pdf.find(u"2026"_s));

    // A column is as wide as its longest text: the 13 digits end before the date begins.
    const PdfWord *reference = pdf.find(u"4002761953120"_s);
    const PdfWord *date = pdf.find(u"2026/03/15"_s);
    QVERIFY(reference && date);
    QVERIFY2(reference->xMax < date->xMin,
             qPrintable(u"%1 / %2"_s.arg(reference->xMax).arg(date->xMin)));
    // A text longer than its column's share of the line ends with "…", before the next column.
    const PdfWord *email = pdf.find(u"mc@exemple.fr"_s);
    QVERIFY(email);
    const auto cut = std::find_if(pdf.words.begin(), pdf.words.end(),
                                  [](const PdfWord &word) { return word.text.endsWith(u"…"_s); });
    QVERIFY(cut != pdf.words.end());
    QVERIFY(cut->xMax < email->xMin);
    QVERIFY(!pdf.find(u"Marie-Christine-Anne-Sophie"_s));
    // Every line's font keeps its size: the cut text is as tall as its neighbours.
    QVERIFY(qAbs((cut->yMax - cut->yMin) - (email->yMax - email->yMin)) < 0.5);
    // The grouped product is a heading, never a column of the lines.
    const auto kadrun = std::count_if(pdf.words.begin(), pdf.words.end(),
                                      [](const PdfWord &word) { return word.text == u"Kadrun"_s; });
    QCOMPARE(kadrun, 1);

    const PdfWord *first = pdf.find(u"V-1"_s);
    QVERIFY(first);
    QVERIFY(qAbs(first->xMin - (MarginPoints + 200 * Points)) < 2);
    const PdfWord *last = pdf.find(u"4002761953120"_s);
    QVERIFY(last);
    QCOMPARE(last->page, int(pdf.pages.size()) - 1);
}

void TestPrintedPdf::envelopeLinesStandAtOffset()
{
    const EnvelopeLayout::Lines lines = {u"Ostrel SARL"_s, u"Durand Marie"_s, u"3 rue Haute"_s,
                                         u"75001 Paris"_s, u"France"_s,       u""_s};
    const QString path = m_dir.filePath(u"enveloppe.pdf"_s);
    QVERIFY(PagePrinter::writePdf(
        path, EnvelopeLayout::pageLayout(QSize(23, 12)), [&](QSize printable) {
            return std::vector<PrintPage>{EnvelopeLayout::page(lines, 14, 6, printable.width())};
        }));
    const PdfText pdf = PdfText::read(path);
    QVERIFY2(pdf.error.isEmpty(), qPrintable(pdf.error));
    QCOMPARE(pdf.pages.size(), 1);
    QVERIFY(qAbs(pdf.pages[0].width() - 230 * 72 / 25.4) < 1);
    QVERIFY(qAbs(pdf.pages[0].height() - 120 * 72 / 25.4) < 1);
    const char *firstWords[] = {"Ostrel", "Durand", "3", "75001", "France"};
    for (int i = 0; i < 5; ++i) {
        const PdfWord *word = pdf.find(QLatin1String(firstWords[i]));
        QVERIFY2(word, firstWords[i]);
        QVERIFY(qAbs(word->xMin - 240 * 14 * Points) < 2);
        QVERIFY2(qAbs(word->yMin - (240 * 6 + 110 * i) * Points) < 4, firstWords[i]);
    }
}

// An address line longer than the envelope is printed whole, its font smaller: nothing runs
// off the edge.
void TestPrintedPdf::longEnvelopeLineStaysOnTheEnvelope()
{
    const EnvelopeLayout::Lines lines = {
        u"Durand Marie"_s,
        u"12, rue du Faubourg Saint-Antoine, bâtiment C, escalier 2"_s,
        u"75011 Paris"_s,
        u"France"_s,
        u""_s,
        u""_s};
    const QString path = m_dir.filePath(u"longue.pdf"_s);
    QVERIFY(PagePrinter::writePdf(
        path, EnvelopeLayout::pageLayout(QSize(22, 11)), [&](QSize printable) {
            return std::vector<PrintPage>{EnvelopeLayout::page(lines, 12, 5, printable.width())};
        }));
    const PdfText pdf = PdfText::read(path);
    QVERIFY2(pdf.error.isEmpty(), qPrintable(pdf.error));
    const PdfWord *last = pdf.find(u"2"_s);
    QVERIFY(pdf.find(u"escalier"_s));
    QVERIFY(last);
    QVERIFY2(last->xMax <= pdf.pages[0].width(), qPrintable(QString::number(last->xMax)));
    // The other lines keep their size.
    const PdfWord *name = pdf.find(u"Durand"_s);
    const PdfWord *street = pdf.find(u"Faubourg"_s);
    QVERIFY(name && street);
    QVERIFY(street->yMax - street->yMin < name->yMax - name->yMin);
}

void TestPrintedPdf::unwritableFileIsRefused()
{
    QString error;
    const QString path = m_dir.filePath(u"absent/liste.pdf"_s);
    QVERIFY(!PagePrinter::writePdf(
        path, PagePrinter::listPdfLayout(), [](QSize) { return std::vector<PrintPage>(1); },
        &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFile::exists(path));
}

// Stopped half-way (a cancel in the progress window), the export leaves no new file, no
// file aside, and an older file of that name as it was.
void TestPrintedPdf::stoppedWritingLeavesTheOlderFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"ventes.pdf"_s);
    QFile older(path);
    QVERIFY(older.open(QIODevice::WriteOnly));
    older.write("older export");
    older.close();

    QList<int> told;
    QString error;
    QVERIFY(!PagePrinter::writePdf(path, PagePrinter::listPdfLayout(), std::vector<PrintPage>(5),
                                   &error, [&told](int page, int pageCount) {
                                       told << page;
                                       return pageCount == 5 && page < 2;
                                   }));
    QVERIFY(error.isEmpty());
    QCOMPARE(told, (QList<int>{0, 1, 2}));
    QVERIFY(older.open(QIODevice::ReadOnly));
    QCOMPARE(older.readAll(), QByteArray("older export"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"ventes.pdf"_s});

    // Not stopped: the new file takes the name.
    QVERIFY(PagePrinter::writePdf(path, PagePrinter::listPdfLayout(), std::vector<PrintPage>(5),
                                  &error, [](int, int) { return true; }));
    QVERIFY(PdfText::read(path).error.isEmpty());
}

QTEST_MAIN(TestPrintedPdf)
#include "tst_printedpdf.moc"

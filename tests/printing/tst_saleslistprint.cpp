// The sales list's printing window side: the preview lays the list out on the run's
// printer, and its picture on demand.

#include "AppContext.h"
#include "PrintFixtures.h"
#include "SalesListPrint.h"
#include "ScratchFolder.h"
#include "ScriptedInteraction.h"

#include <QDir>
#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTest>

using namespace Qt::StringLiterals;

// ScriptedInteraction answers each modal dialog through a queued callback instead of showing it.
// ctx carries the phrases and points to that interaction.
class TestSalesListPrint : public QObject
{
    Q_OBJECT

    ScriptedInteraction interaction;
    AppContext ctx;

    // Thirty sales of one type plus one of another. The day cycles through 01 to 28, zero-padded,
    // so every date is valid.
    static TableList sampleList()
    {
        TableList list;
        list.type(u"Logiciels"_s).group(6, u"Kadrun Pro"_s);
        for (int i = 1; i <= 30; ++i) {
            list.sale({u"V-%1"_s.arg(i), u"Logiciels"_s,
                       u"2026/03/%1"_s.arg(i % 28 + 1, 2, 10, QChar(u'0')), u"Durand, Marie"_s,
                       u"marie.durand@exemple.fr"_s, u"Kadrun Pro"_s});
        }
        list.type(u"Services"_s)
            .group(6, u"Installation"_s)
            .sale({u"S-1"_s, u"Services"_s, u"2026/03/02"_s, u"Petit, Luc"_s, u"luc@exemple.fr"_s,
                   u"Installation"_s});
        return list;
    }

private slots:
    void initTestCase()
    {
        // The phrases and the interaction must be in place before any printing call uses ctx.
        ctx.phrases.LoadDefaultPhrases();
        ctx.interaction = &interaction;
    }

    void previewShowsLandscapePages()
    {
        const TableList list = sampleList();
        SalesListPrint printing(ctx, nullptr);
        const QString folder = qEnvironmentVariable("KADRUN_SCREENSHOT_DIR");
        bool laidOutLandscape = false;
        QPageLayout::Orientation orientation = QPageLayout::Portrait;
        // The callback stands in for running the dialog. It emits paintRequested with its own PDF
        // printer to make the preview lay out the pages, then returns Rejected so nothing goes to
        // a printer.
        interaction.answerNext([&](QDialog &dialog) {
            auto &preview = dynamic_cast<QPrintPreviewDialog &>(dialog);
            // The pages are laid out on whatever printer the preview paints.
            QPrinter counter(QPrinter::HighResolution);
            counter.setOutputFormat(QPrinter::PdfFormat);
            counter.setOutputFileName(QDir(freshScratchHome()).filePath(u"preview-count.pdf"_s));
            emit preview.paintRequested(&counter);
            orientation = preview.printer()->pageLayout().orientation();
            // Landscape alone is not enough: the PDF must also be non-empty, proving pages were
            // painted.
            laidOutLandscape = counter.pageLayout().orientation() == QPageLayout::Landscape &&
                               QFileInfo(counter.outputFileName()).size() > 0;
            // A screenshot is taken only when KADRUN_SCREENSHOT_DIR is set. The wait lets the
            // resized preview repaint first.
            if (!folder.isEmpty()) {
                preview.resize(1100, 800);
                QTest::qWait(500);
                preview.grab().save(folder + u"/list-preview.png"_s);
            }
            return int(QDialog::Rejected);
        });
        // The factory returns a fresh copy of the list each time it is called, and "TRI:6" groups
        // by product.
        printing.preview({[&list](QString *) { return std::make_unique<TableList>(list); },
                          list.rowCount(), 2, u"2026"_s, u"TRI:6"_s});
        // Exactly one modal dialog was shown, and the callback answered it.
        QCOMPARE(interaction.modalCount, 1);
        QCOMPARE(orientation, QPageLayout::Landscape);
        QVERIFY(laidOutLandscape);
    }
};

QTEST_MAIN(TestSalesListPrint)
#include "tst_saleslistprint.moc"

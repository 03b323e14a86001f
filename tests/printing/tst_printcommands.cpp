// The printing commands of the main window: the sales list on the printer chosen once for
// the run, in the preview and as a PDF, nothing for an empty list, and the chart's window.

#include "../mainwindow/tst_frmmain_fixture.h"
#include "PdfText.h"

#include "CommandDispatcher.h"
#include "CommandItem.h"
#include "CommandRegistry.h"
#include "FrmEtiquette.h"
#include "cBugList.h"

#include <QLabel>

#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

using namespace Qt::StringLiterals;

class TestPrintCommands : public QObject
{
    Q_OBJECT

    static void run(FrmMain &window, const QString &key)
    {
        CommandItem *item = window.commands().item(key);
        QVERIFY2(item, qPrintable(key));
        window.dispatcher().OnCommand(*item);
    }

    static void fill(MainWindowFixture &f)
    {
        f.addSales({{{u"20260314"_s, u"1"_s, u"Durand"_s}},
                    {{u"20260315"_s, u"0"_s, u"Martin"_s}},
                    {{u"20260316"_s, u"1"_s, u"Zola"_s}}});
    }

private slots:
    void pageSetupChoiceHoldsForPrinting()
    {
        MainWindowFixture f;
        fill(f);
        FrmMain &w = f.open();
        const QString pdf = f.home + u"/imprimante.pdf"_s;
        QPrinter *chosen = nullptr;
        f.interaction.answerNext([&](QDialog &dialog) {
            auto &setup = dynamic_cast<QPrintDialog &>(dialog);
            chosen = setup.printer();
            // What the seller picks: here a printer that writes a file.
            chosen->setOutputFormat(QPrinter::PdfFormat);
            chosen->setOutputFileName(pdf);
            return int(QDialog::Accepted);
        });
        run(w, u"PAGESETUP"_s);
        QVERIFY(chosen);

        QStringList shown;
        f.answer("OK", &shown);
        run(w, u"PRINT"_s);
        QCOMPARE(shown, QStringList{u"Impression terminée !"_s});
        QCOMPARE(chosen->pageLayout().orientation(), QPageLayout::Landscape);
        const PdfText text = PdfText::read(pdf);
        QVERIFY2(text.error.isEmpty(), qPrintable(text.error));
        for (const QString &reference : {u"R-Durand"_s, u"R-Martin"_s, u"R-Zola"_s})
            QVERIFY2(text.find(reference), qPrintable(reference)); // the last row too

        // The preview shows on the same printer.
        QPrinter *previewed = nullptr;
        f.interaction.answerNext([&](QDialog &dialog) {
            if (auto *preview = qobject_cast<QPrintPreviewDialog *>(&dialog))
                previewed = preview->printer();
            return int(QDialog::Rejected);
        });
        run(w, u"PRINTPREVIEW"_s);
        QCOMPARE(previewed, chosen);
    }

    void exportsPdfOfTheGridAsShown()
    {
        MainWindowFixture f;
        fill(f);
        f.settings->setValue(Settings::ChannelFilter, u"1"_s); // web-shop sales only
        FrmMain &w = f.open();
        const QString pdf = f.home + u"/ventes"_s;
        f.interaction.fileAnswers.push_back(pdf);
        QStringList shown;
        f.answer("OK", &shown);
        run(w, u"EXPORTPDF"_s);
        QCOMPARE(shown, QStringList{u"Impression terminée !"_s});
        const PdfText text = PdfText::read(pdf + u".pdf"_s);
        QVERIFY2(text.error.isEmpty(), qPrintable(text.error));
        QVERIFY(text.find(u"R-Durand"_s));
        QVERIFY(text.find(u"R-Zola"_s));
        QVERIFY(!text.find(u"R-Martin"_s));
        QVERIFY(text.find(u"Logiciel"_s)); // the type's heading
    }

    void emptyListPrintsAndSaysNothing()
    {
        MainWindowFixture f;
        FrmMain &w = f.open();
        f.interaction.fileAnswers.push_back(f.home + u"/vide.pdf"_s);
        for (const QString &key : {u"PRINT"_s, u"PRINTPREVIEW"_s, u"EXPORTPDF"_s})
            run(w, key);
        QCOMPARE(f.interaction.modalCount, 0);
        QVERIFY(!QFile::exists(f.home + u"/vide.pdf"_s));
    }

    void unwritablePdfIsSaid()
    {
        MainWindowFixture f;
        fill(f);
        FrmMain &w = f.open();
        f.interaction.fileAnswers.push_back(f.home + u"/absent/ventes.pdf"_s);
        QStringList shown;
        f.answer("OK", &shown);
        run(w, u"EXPORTPDF"_s);
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().startsWith(u"Le fichier "_s), qPrintable(shown.first()));
    }

    void envelopeCommandsOpenTheirMode()
    {
        MainWindowFixture f;
        fill(f);
        FrmMain &w = f.open();
        cBugList &sales = w.salesList();
        int row = 1;
        while (row <= sales.rowCount() && !sales.isSaleRow(row))
            ++row;
        sales.setSelectedRow(row);
        QStringList seen;
        auto look = [&seen](QDialog &dialog) {
            if (auto *envelopes = qobject_cast<FrmEtiquette *>(&dialog))
                seen << envelopes->modeLabel()->text() + u'|' + envelopes->lines()[0];
            return int(QDialog::Rejected);
        };
        f.interaction.answerNext(look);
        run(w, u"CREERETIQUETTE"_s);
        QCOMPARE(f.settings->value(Settings::EnvelopeAll), QString());
        f.interaction.answerNext(look);
        run(w, u"CREERETIQUETTEALL"_s);
        // The stored mode is simple again once the window has closed.
        QCOMPARE(f.settings->value(Settings::EnvelopeAll), QString());
        QCOMPARE(seen, (QStringList{u"Mode d'impression simple|"_s +
                                        sales.cellText(row, 4).section(u", "_s, 0, 0) + u" Anne"_s,
                                    u"Mode d'impression multiple|Durand Anne"_s}));
    }

    void statsOpensTheChart()
    {
        MainWindowFixture f;
        fill(f);
        FrmMain &w = f.open();
        QString opened;
        f.interaction.answerNext([&opened](QDialog &dialog) {
            opened = dialog.objectName();
            dialog.accept();
            return dialog.result();
        });
        run(w, u"STATS"_s);
        QCOMPARE(opened, u"FrmStats"_s);
    }
};

QTEST_MAIN(TestPrintCommands)
#include "tst_printcommands.moc"

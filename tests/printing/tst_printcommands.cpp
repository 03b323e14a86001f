// The printing commands of the main window: the sales list on the printer chosen once for
// the run, in the preview and as a PDF, nothing for an empty list, and the chart's window.

#include "../mainwindow/tst_frmmain_fixture.h"
#include "PdfText.h"

#include "CommandDispatcher.h"
#include "CommandItem.h"
#include "CommandRegistry.h"
#include "FrmClients.h"
#include "FrmEtiquette.h"
#include "FrmStats.h"
#include "MonthRibbon.h"
#include "cBugList.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QSet>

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
        const PdfText text = PdfText::read(pdf);
        QVERIFY2(text.error.isEmpty(), qPrintable(text.error));
        for (const QString &reference : {u"R-Durand"_s, u"R-Martin"_s, u"R-Zola"_s})
            QVERIFY2(text.find(reference), qPrintable(reference)); // the last row too

        // The preview shows on the same printer.
        QString previewed;
        f.interaction.answerNext([&](QDialog &dialog) {
            if (auto *preview = qobject_cast<QPrintPreviewDialog *>(&dialog))
                previewed = preview->printer()->outputFileName();
            return int(QDialog::Rejected);
        });
        run(w, u"PRINTPREVIEW"_s);
        QCOMPARE(previewed, pdf);
    }

    // On a computer without a printer the print fails and says so; the print into a file
    // chosen then prints, from a fresh printer: the failure left nothing behind.
    void aFailedPrintLeavesPrintingWhole()
    {
        MainWindowFixture f;
        fill(f);
        FrmMain &w = f.open();
        QStringList shown;
        f.answer("OK", &shown);
        run(w, u"PRINT"_s);
        QCOMPARE(shown, QStringList{f.ctx.phrases.newLabel(Labels::NoPrinterSetUp)});

        const QString pdf = f.home + u"/ensuite.pdf"_s;
        f.interaction.answerNext([&](QDialog &dialog) {
            QPrinter *printer = dynamic_cast<QPrintDialog &>(dialog).printer();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf);
            return int(QDialog::Accepted);
        });
        run(w, u"PAGESETUP"_s);
        f.answer("OK", &shown);
        run(w, u"PRINT"_s);
        QCOMPARE(shown.last(), u"Impression terminée !"_s);
        QVERIFY(PdfText::read(pdf).find(u"R-Durand"_s));
    }

    void exportsPdfOfTheGridAsShown()
    {
        MainWindowFixture f;
        fill(f);
        f.settings->storeText(Settings::ChannelFilter, u"1"_s); // web-shop sales only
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
        // Not even a file is asked for: the file scripted above is left.
        QCOMPARE(f.interaction.fileAnswers.size(), size_t(1));
        f.interaction.fileAnswers.clear();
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
        QColor printed;
        QSet<QRgb> previewInk;
        auto look = [&](QDialog &dialog) {
            if (auto *envelopes = qobject_cast<FrmEtiquette *>(&dialog)) {
                seen << envelopes->modeLabel()->text() + u'|' + envelopes->lines()[0];
                printed = envelopes->pages(20000).value.at(0).boxes.at(0).colour;
                // The dressed window's preview, as the seller sees it: every pixel that is
                // not the paper's.
                const QImage block = envelopes->addressBlock()->grab().toImage();
                for (int y = 0; y < block.height(); ++y)
                    for (int x = 0; x < block.width(); ++x)
                        if (block.pixel(x, y) != qRgb(255, 255, 255))
                            previewInk.insert(block.pixel(x, y));
            }
            return int(QDialog::Rejected);
        };
        f.interaction.answerNext(look);
        run(w, u"CREERETIQUETTE"_s);
        // The mode is the window's argument: nothing of it goes through the settings.
        QVERIFY(!f.settings->contains(ApplicationTitle, u"Impression"_s, u"ALL"_s));
        QCOMPARE(seen, (QStringList{u"Mode d'impression simple|"_s +
                                    sales.cellText(row, 4).section(u", "_s, 0, 0) + u" Anne"_s}));
        // The preview draws in the print's ink: blue, its edges shaded toward the paper.
        QCOMPARE(printed, QColor(0, 0, 255));
        QVERIFY(!previewInk.isEmpty());
        for (const QRgb pixel : previewInk) {
            QVERIFY2(qBlue(pixel) == 255 && qRed(pixel) == qGreen(pixel),
                     qPrintable(QColor(pixel).name()));
        }
    }

    // "CREERETIQUETTEALL" prints what the customers list shows: one envelope per row, in
    // the list's order (first names first here, so not the order of the last names), and
    // previews the customer of the fields.
    void allEnvelopesFollowTheCustomersList()
    {
        MainWindowFixture f;
        {
            SalesDatabase seed(f.home);
            const QList<std::array<QString, 3>> customers = {
                {u"Durand"_s, u"Zoé"_s, u"Lyon"_s},
                {u"Zola"_s, u"Anne"_s, u"Paris"_s},
                {u"Martin"_s, u"Bob"_s, u"Nice"_s},
                {u"Zola"_s, u"Anne"_s, u"Paris"_s}}; // the same customer again
            for (const auto &[name, firstName, town] : customers) {
                Sale sale;
                sale[Sale::DateAchat] = u"20260301"_s;
                sale[Sale::Nom] = name;
                sale[Sale::Prenom] = firstName;
                sale[Sale::Adresse1] = u"1 rue Haute"_s;
                sale[Sale::Ville] = town;
                QVERIFY(seed.sales().addSale(sale));
            }
        }
        FrmMain &w = f.open();
        QString preview;
        QString mode;
        QStringList envelopes;
        f.interaction.answerNext([&](QDialog &dialog) {
            auto &customers = dynamic_cast<FrmClients &>(dialog);
            customers.selectCustomer(1); // "Bob, MARTIN"
            f.interaction.answerNext([&](QDialog &shown) {
                auto &window = dynamic_cast<FrmEtiquette &>(shown);
                preview = window.lines()[0];
                mode = window.modeLabel()->text();
                const auto pages = window.pages(20000);
                for (const PrintPage &page : pages.value)
                    envelopes << page.boxes[0].text + u' ' + page.boxes[2].text;
                return int(QDialog::Rejected);
            });
            w.commands().item(u"CREERETIQUETTEALL"_s)->trigger();
            return int(QDialog::Rejected);
        });
        run(w, u"DIVERSCLIENTS"_s);
        QCOMPARE(mode, u"Mode d'impression multiple"_s);
        QCOMPARE(preview, u"Martin Bob"_s);
        QCOMPARE(envelopes,
                 (QStringList{u"Zola Anne Paris"_s, u"Martin Bob Nice"_s, u"Durand Zoé Lyon"_s}));
        // The mode is the window's argument: nothing of it goes through the settings.
        QVERIFY(!f.settings->contains(ApplicationTitle, u"Impression"_s, u"ALL"_s));
    }

    // One year list for both windows: the chart opens on the main window's year, also one
    // without a sale, and chooses nothing by opening; a year chosen there is the main
    // window's next one.
    void statsOpensTheChartOnTheMainWindowsYear()
    {
        MainWindowFixture f;
        fill(f);
        f.addSales({{{u"20030105"_s, u"0"_s, u"Ancien"_s}}});
        f.settings->storeText(Settings::YearText, u"2020"_s);
        f.settings->storeText(Settings::YearPosition, u"0"_s);
        FrmMain &w = f.open();
        QComboBox *mainYears = w.monthRibbon()->yearList();
        const auto items = [](const QComboBox *list) {
            QStringList texts;
            for (int i = 0; i < list->count(); ++i)
                texts << list->itemText(i);
            return texts;
        };
        QCOMPARE(items(mainYears), (QStringList{u"2003"_s, u"2020"_s, u"2026"_s}));
        QCOMPARE(mainYears->currentText(), u"2020"_s);
        QStringList chartYears;
        QString chartYear;
        f.interaction.answerNext([&](QDialog &dialog) {
            auto &stats = dynamic_cast<FrmStats &>(dialog);
            chartYears = items(stats.yearList());
            chartYear = stats.yearList()->currentText();
            return int(QDialog::Rejected);
        });
        run(w, u"STATS"_s);
        QCOMPARE(chartYears, items(mainYears));
        QCOMPARE(chartYear, u"2020"_s);
        QCOMPARE(f.settings->storedText(Settings::YearText), u"2020"_s);
        QCOMPARE(f.settings->storedText(Settings::YearPosition), u"0"_s);

        f.interaction.answerNext([&](QDialog &dialog) {
            auto &stats = dynamic_cast<FrmStats &>(dialog);
            stats.yearList()->setCurrentIndex(2);
            emit stats.yearList()->activated(2);
            return int(QDialog::Rejected);
        });
        run(w, u"STATS"_s);
        QCOMPARE(mainYears->currentText(), u"2026"_s);
        // The grid's next month takes that year from the window, not from the file.
        f.settings->storeText(Settings::YearText, u"2003"_s);
        w.monthRibbon()->pressMonth(0);
        QCOMPARE(w.salesList().lastFilter().year, u"2026"_s);
    }
};

QTEST_MAIN(TestPrintCommands)
#include "tst_printcommands.moc"

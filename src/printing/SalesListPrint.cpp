/*
 * Produces the sales list on paper, in a preview or as a PDF through one layout. print and
 * exportPdf read, lay out and draw the rows inside a progress window's job. preview reads the rows
 * in such a job and lays them out again on the window thread each time it paints. Every call makes
 * a fresh printer from the shared PrinterChoice, which only pageSetup changes. Failures end in a
 * message built from the print system's refusal or the error of reading the rows.
 */
#include "SalesListPrint.h"

#include "AppContext.h"
#include "Interaction.h"
#include "PagePrinter.h"
#include "PrintProgress.h"
#include "PrintQueue.h"
#include "PrintableList.h"
#include "ProgressWindow.h"
#include "QuestionBox.h"
#include "SalesListLayout.h"
#include "WindowGeometry.h"

#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

using namespace Qt::StringLiterals;

SalesListPrint::SalesListPrint(AppContext &ctx, QWidget *parent) : m_ctx(ctx), m_parent(parent) {}

SalesListPrint::~SalesListPrint() = default;

void SalesListPrint::pageSetup()
{
    // The dialog edits a fresh printer, so a cancelled dialog leaves the kept choice as it was.
    const std::unique_ptr<QPrinter> printer = m_choice->makePrinter();
    QPrintDialog dialog(printer.get(), m_parent);
    dialog.setObjectName(u"PrintDialog"_s);
    if (m_ctx.interaction->runModal(dialog) == QDialog::Accepted)
        m_choice->keep(*printer);
}

SalesListLayout::Title SalesListPrint::titleOf(const PrintableList &rows,
                                               const Source &source) const
{
    return SalesListLayout::title(rows, source.month, source.year,
                                  m_ctx.phrases.LabelPhrases[Labels::SalesOfYear],
                                  m_ctx.phrases.newLabel(Labels::YearsOfSales));
}

std::optional<std::vector<PrintPage>> SalesListPrint::laidOut(const Source &source,
                                                              QSize printableSize,
                                                              Progress &progress,
                                                              QString *error) const
{
    progress.setSentence(m_ctx.phrases.MessagePhrases[Messages::ReadingListSales]);
    // A failed read gives no pages and leaves its reason in error, which print and exportPdf then
    // show.
    const std::unique_ptr<PrintableList> rows = source.rows(error);
    if (!rows)
        return std::nullopt;
    const SalesListLayout::Title title = titleOf(*rows, source);
    return SalesListLayout(printableSize)
        .layout(*rows, title.text, title.years, SalesListLayout::groupedColumnOf(source.sortKey));
}

bool SalesListPrint::print(const Source &source)
{
    if (source.rowCount <= 0)
        return false;
    const std::unique_ptr<QPrinter> fresh = m_choice->makePrinter();
    QPrinter &device = *fresh;
    device.setPageOrientation(QPageLayout::Landscape);
    device.setFullPage(false);
    QString error;
    QuestionBox box(m_ctx);
    const QString ownReason = m_ctx.phrases.newLabel(Labels::PrintSystemRefused);
    // The queue is asked before any row is read: a stopped or missing queue ends the print at
    // once, its reason going into the failure message.
    QString refused = PrintQueue::refusal(m_choice->queue(device), ownReason);
    bool printed = false;
    if (refused.isEmpty()) {
        // The rows are read and laid out off the window thread too. A print is not stopped
        // half-way: the pages drawn so far would still go to the printer.
        ProgressWindow progressWindow(m_ctx, m_parent, m_ctx.phrases.plainLabel(Labels::Print));
        refused = progressWindow.run([&](Progress &progress) {
            const std::optional<std::vector<PrintPage>> pages =
                laidOut(source, PagePrinter::printableSize(device), progress, &error);
            // printed is false both when reading failed and when drawing failed; only a drawn job
            // asks the print system whether it took it.
            printed = pages && PagePrinter::print(
                                   device, *pages,
                                   pageProgress(m_ctx.phrases, Messages::PrintingPage, progress));
            // The print system's answer is kept per thread: it is asked on the drawing's.
            return printed ? PrintQueue::jobRefusal(device, ownReason) : QString();
        });
    }
    // Three cases fail here: the queue refused beforehand, the job was refused after drawing, or
    // reading or drawing failed, whose error, possibly empty, is the reason.
    if (!printed || !refused.isEmpty()) {
        box.inform(m_choice->failure(m_ctx.phrases, device, refused.isEmpty() ? error : refused));
        return false;
    }
    box.inform(m_ctx.phrases.MessagePhrases[Messages::PrintingDone]);
    return true;
}

void SalesListPrint::preview(const Source &source)
{
    if (source.rowCount <= 0)
        return;
    // The preview paints on the window thread whenever it is asked to: the rows are read
    // once, beforehand.
    QString error;
    ProgressWindow progressWindow(m_ctx, m_parent, m_ctx.phrases.newLabel(Labels::PrintPreview));
    // The rows are read once and held, so every repaint of the preview lays out the same rows.
    const std::shared_ptr<const PrintableList> rows =
        progressWindow.run([&](Progress &progress) -> std::shared_ptr<const PrintableList> {
            progress.setSentence(m_ctx.phrases.MessagePhrases[Messages::ReadingListSales]);
            return source.rows(&error);
        });
    if (!rows) {
        QuestionBox(m_ctx).inform(error);
        return;
    }
    const SalesListLayout::Title title = titleOf(*rows, source);
    const int groupedColumn = SalesListLayout::groupedColumnOf(source.sortKey);
    const std::unique_ptr<QPrinter> fresh = m_choice->makePrinter();
    QPrinter &device = *fresh;
    device.setPageOrientation(QPageLayout::Landscape);
    QPrintPreviewDialog dialog(&device, m_parent);
    dialog.setObjectName(u"PrintPreview"_s);
    FitToScreen(&dialog, true);
    dialog.setWindowTitle(u"  "_s + m_ctx.phrases.newLabel(Labels::PrintPreview));
    // The handler captures rows, title and groupedColumn by reference, and the modal run below
    // keeps them alive while the dialog paints. Each paint lays out again at the target's
    // printable size, so a page change made in the preview reflows the list.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter *target) {
        target->setPageOrientation(QPageLayout::Landscape);
        target->setFullPage(false);
        PagePrinter::print(*target, SalesListLayout(PagePrinter::printableSize(*target))
                                        .layout(*rows, title.text, title.years, groupedColumn));
    });
    m_ctx.interaction->runModal(dialog);
}

bool SalesListPrint::exportPdf(const Source &source, const QString &folder)
{
    if (source.rowCount <= 0)
        return false;
    QString path = m_ctx.interaction->chooseSaveFile(
        m_parent, m_ctx.phrases.newLabel(Labels::ExportPdf), folder, u"PDF (*.pdf)"_s);
    if (path.isEmpty())
        return false;
    // A name without a suffix gets one: "ventes" becomes "ventes.pdf", while "ventes.txt" is kept
    // as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += u".pdf"_s;
    // The PDF uses its own page layout, not the printer choice.
    const QPageLayout layout = PagePrinter::listPdfLayout();
    QString error;
    // Set through the page progress when the export is cancelled, which then ends without any
    // message.
    bool stopped = false;
    ProgressWindow progressWindow(m_ctx, m_parent, m_ctx.phrases.newLabel(Labels::ExportPdf));
    const bool written = progressWindow.run([&](Progress &progress) {
        const std::optional<std::vector<PrintPage>> pages =
            laidOut(source, PagePrinter::printableSize(layout), progress, &error);
        return pages && PagePrinter::writePdf(path, layout, *pages, &error,
                                              pageProgress(m_ctx.phrases, Messages::WritingPdfPage,
                                                           progress, &stopped));
    });
    if (stopped)
        return false; // as asked: no file, nothing to say
    QuestionBox box(m_ctx);
    if (!written) {
        // The message names the file in the platform's separators, with the error of reading or
        // writing on the next line.
        box.inform(m_ctx.phrases.MessagePhrases[Messages::FileNotWritten].arg(
                       QDir::toNativeSeparators(path)) +
                   u'\n' + error);
        return false;
    }
    box.inform(m_ctx.phrases.MessagePhrases[Messages::PrintingDone]);
    return true;
}

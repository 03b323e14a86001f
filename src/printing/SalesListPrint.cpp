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

#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

using namespace Qt::StringLiterals;

SalesListPrint::SalesListPrint(AppContext &ctx, QWidget *parent) : m_ctx(ctx), m_parent(parent) {}

SalesListPrint::~SalesListPrint() = default;

QPrinter &SalesListPrint::printer()
{
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

void SalesListPrint::pageSetup()
{
    QPrintDialog dialog(&printer(), m_parent);
    dialog.setObjectName(u"PrintDialog"_s);
    m_ctx.interaction->runModal(dialog);
}

std::vector<PrintPage> SalesListPrint::pagesFor(QPrinter &device, const Source &source) const
{
    device.setPageOrientation(QPageLayout::Landscape);
    device.setFullPage(false);
    return SalesListLayout(PagePrinter::printableSize(device))
        .layout(source.list, source.title, source.year,
                SalesListLayout::groupedColumnOf(source.sortKey));
}

bool SalesListPrint::print(const Source &source)
{
    if (source.list.rowCount() <= 0)
        return false;
    QPrinter &device = printer();
    QString error;
    QuestionBox box(m_ctx);
    QString refused = PrintQueue::refusal(device);
    bool printed = false;
    if (refused.isEmpty()) {
        // The grid is read here, on its own thread; only the drawing moves. A print is
        // not stopped half-way: the pages drawn so far would still go to the printer.
        const std::vector<PrintPage> pages = pagesFor(device, source);
        ProgressWindow progressWindow(m_ctx, m_parent, m_ctx.phrases.plainLabel(Labels::Print));
        refused = progressWindow.run([&](Progress &progress) {
            printed =
                PagePrinter::print(device, pages, &error,
                                   pageProgress(m_ctx.phrases, Messages::PrintingPage, progress));
            // The print system's answer is kept per thread: it is asked on the drawing's.
            return printed ? PrintQueue::jobRefusal(device) : QString();
        });
    }
    if (!printed || !refused.isEmpty()) {
        const QString name = device.printerName().isEmpty() ? u"?"_s : device.printerName();
        const QString failed = m_ctx.phrases.MessagePhrases[Messages::PrinterFailed].arg(name);
        box.inform(refused.isEmpty() ? failed : failed + u'\n' + refused);
        return false;
    }
    box.inform(m_ctx.phrases.MessagePhrases[Messages::PrintingDone]);
    return true;
}

void SalesListPrint::preview(const Source &source)
{
    if (source.list.rowCount() <= 0)
        return;
    QPrinter &device = printer();
    device.setPageOrientation(QPageLayout::Landscape);
    QPrintPreviewDialog dialog(&device, m_parent);
    dialog.setObjectName(u"PrintPreview"_s);
    dialog.setWindowTitle(u"  "_s + m_ctx.phrases.newLabel(Labels::PrintPreview));
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [this, &source](QPrinter *target) {
                         PagePrinter::print(*target, pagesFor(*target, source));
                     });
    m_ctx.interaction->runModal(dialog);
}

bool SalesListPrint::exportPdf(const Source &source, const QString &folder)
{
    if (source.list.rowCount() <= 0)
        return false;
    QString path = m_ctx.interaction->chooseSaveFile(
        m_parent, m_ctx.phrases.newLabel(Labels::ExportPdf), folder, u"PDF (*.pdf)"_s);
    if (path.isEmpty())
        return false;
    if (QFileInfo(path).suffix().isEmpty())
        path += u".pdf"_s;
    const QPageLayout layout = PagePrinter::listPdfLayout();
    const std::vector<PrintPage> pages =
        SalesListLayout(PagePrinter::printableSize(layout))
            .layout(source.list, source.title, source.year,
                    SalesListLayout::groupedColumnOf(source.sortKey));
    QString error;
    bool stopped = false;
    ProgressWindow progressWindow(m_ctx, m_parent, m_ctx.phrases.newLabel(Labels::ExportPdf));
    const bool written = progressWindow.run([&](Progress &progress) {
        return PagePrinter::writePdf(
            path, layout, pages, &error,
            pageProgress(m_ctx.phrases, Messages::WritingPdfPage, progress, &stopped));
    });
    if (stopped)
        return false; // as asked: no file, nothing to say
    QuestionBox box(m_ctx);
    if (!written) {
        box.inform(m_ctx.phrases.MessagePhrases[Messages::FileNotWritten].arg(
                       QDir::toNativeSeparators(path)) +
                   u'\n' + error);
        return false;
    }
    box.inform(m_ctx.phrases.MessagePhrases[Messages::PrintingDone]);
    return true;
}

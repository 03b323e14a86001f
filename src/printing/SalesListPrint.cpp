#include "SalesListPrint.h"

#include "AppContext.h"
#include "Interaction.h"
#include "PagePrinter.h"
#include "PrintQueue.h"
#include "PrintableList.h"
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

bool SalesListPrint::printOn(QPrinter &device, const Source &source, QString *error) const
{
    device.setPageOrientation(QPageLayout::Landscape);
    device.setFullPage(false);
    const int grouped = SalesListLayout::groupedColumnOf(source.sortKey);
    const auto pages = SalesListLayout(PagePrinter::printableSize(device))
                           .layout(source.list, source.title, source.year, grouped);
    return PagePrinter::print(device, pages, error);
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
        printed = printOn(device, source, &error);
        refused = printed ? PrintQueue::jobRefusal(device) : QString();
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
                     [this, &source](QPrinter *target) { printOn(*target, source, nullptr); });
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
    const int grouped = SalesListLayout::groupedColumnOf(source.sortKey);
    QString error;
    const bool written = PagePrinter::writePdf(
        path, PagePrinter::listPdfLayout(),
        [&](QSize printable) {
            return SalesListLayout(printable).layout(source.list, source.title, source.year,
                                                     grouped);
        },
        &error);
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

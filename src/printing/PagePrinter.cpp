/*
 * Draws PrintPage boxes on any paged device through one painter, scaling each page from 600-dpi
 * units to the device's logical resolution. writePdf goes through a QSaveFile, so a refused or
 * stopped run leaves the target name untouched.
 */
#include "PagePrinter.h"

#include "ApiDrawtexte.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

using namespace Qt::StringLiterals;

QSize PagePrinter::printableSize(const QPagedPaintDevice &device)
{
    const int dpiX = qMax(1, device.logicalDpiX());
    const int dpiY = qMax(1, device.logicalDpiY());
    // The 64-bit product keeps width × 600 from overflowing: 4960 pixels at 300 dpi give 9920
    // units. The qMax(1) above keeps a zero dpi from dividing.
    return {int(qint64(device.width()) * PrintUnits::DotsPerInch / dpiX),
            int(qint64(device.height()) * PrintUnits::DotsPerInch / dpiY)};
}

QSize PagePrinter::printableSize(const QPageLayout &layout)
{
    return layout.paintRectPixels(PrintUnits::DotsPerInch).size();
}

bool PagePrinter::print(QPagedPaintDevice &device, const std::vector<PrintPage> &pages,
                        const PageStep &step)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // Each page starts from the painter's first font, so the font left by one page's last box does
    // not carry into the next page.
    const QFont startFont = painter.font();
    for (size_t i = 0; i < pages.size(); ++i) {
        // The step runs before every page, the first one included; a false ends the painter and
        // returns false.
        if (step && !step(int(i), int(pages.size()))) {
            painter.end();
            return false;
        }
        // The first page exists once begin succeeds, so newPage is asked for only between pages.
        if (i > 0 && !device.newPage()) {
            painter.end();
            return false;
        }
        // The transform is reset before scaling so that the scale does not compound from page to
        // page; a 300-dpi device scales by 0.5.
        painter.resetTransform();
        painter.scale(qreal(device.logicalDpiX()) / PrintUnits::DotsPerInch,
                      qreal(device.logicalDpiY()) / PrintUnits::DotsPerInch);
        painter.setFont(startFont);
        drawPage(painter, pages[i]);
    }
    return painter.end();
}

void PagePrinter::drawPage(QPainter &painter, const PrintPage &page)
{
    ApiDrawtexte drawer(painter);
    QFont font = painter.font();
    for (const TextBox &box : page.boxes) {
        // Sizes in points become pixels of the 600-dpi page, which the painter scales.
        font.setPixelSize(qMax(1, qRound(box.style.pointSize * PrintUnits::DotsPerInch / 72.0)));
        font.setBold(box.style.bold);
        font.setItalic(box.style.italic);
        font.setUnderline(box.style.underline);
        painter.setFont(font);
        if (box.align == TextBox::Align::Centre)
            drawer.DrawTextCentred(box.text, box.left, box.right, box.top, box.bottom, box.colour);
        else
            drawer.DrawTextLeft(box.text, box.left, box.right, box.top, box.bottom, box.colour,
                                box.shrinks);
    }
}

QPageLayout PagePrinter::listPdfLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(5, 5, 5, 5),
                       QPageLayout::Millimeter);
}

bool PagePrinter::writePdf(const QString &path, const QPageLayout &layout, const PageMaker &pages,
                           QString *error)
{
    return writePdf(path, layout, pages(printableSize(layout)), error);
}

bool PagePrinter::writePdf(const QString &path, const QPageLayout &layout,
                           const std::vector<PrintPage> &pages, QString *error,
                           const PageStep &step)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    bool drawn = false;
    {
        // The writer lives in its own scope, so it is gone before the file is committed or
        // cancelled.
        QPdfWriter writer(&file);
        writer.setResolution(PrintUnits::DotsPerInch);
        writer.setCreator(u"Kadrun"_s);
        writer.setPageLayout(layout);
        drawn = print(writer, pages, step);
    }
    if (!drawn) {
        // The half-written file is dropped and error is left as it is, because a stop or a refused
        // page has no reason to give.
        file.cancelWriting();
        return false;
    }
    // Committing can still fail; its reason is reported the same way as a failure to open.
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

#pragma once

#include "PrintPage.h"

#include <QPageLayout>
#include <QSize>
#include <QString>

#include <functional>

class QPagedPaintDevice;
class QPainter;

// Draws laid-out pages on a printer, a print preview's printer or a PDF writer, one device
// page per page, scaled from 600-dpi units to the device's resolution.
class PagePrinter
{
public:
    // The device's printable area in 600-dpi units.
    static QSize printableSize(const QPagedPaintDevice &device);
    // The same for a PDF page of that layout.
    static QSize printableSize(const QPageLayout &layout);

    // Told before each page is drawn: its number from 0 and the page count. Returning false
    // stops the drawing there.
    using PageStep = std::function<bool(int page, int pageCount)>;

    // Starts the document, draws every page and ends it. False when the device could not
    // start (no printer, a file that cannot be written) or refused a page, or when `step`
    // stopped it: a device has no words of its own, the caller says which one failed.
    static bool print(QPagedPaintDevice &device, const std::vector<PrintPage> &pages,
                      const PageStep &step = {});

    // Writes a PDF file of pages laid out for its printable area; false, with the reason in
    // `error`, when the file cannot be written, or without one when `step` stopped it. The
    // file is whole or not there: it is written aside and takes its name at the end, so a
    // file of that name stays as it was until then.
    using PageMaker = std::function<std::vector<PrintPage>(QSize printable)>;
    static bool writePdf(const QString &path, const QPageLayout &layout, const PageMaker &pages,
                         QString *error = nullptr);
    static bool writePdf(const QString &path, const QPageLayout &layout,
                         const std::vector<PrintPage> &pages, QString *error = nullptr,
                         const PageStep &step = {});
    // The sales list's page in a PDF: A4 landscape, 5 mm free all round as on a printer.
    static QPageLayout listPdfLayout();

    // One page on a painter already set to 600-dpi units.
    static void drawPage(QPainter &painter, const PrintPage &page);
};

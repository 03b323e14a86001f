#include "PagePrinter.h"

#include "ApiDrawtexte.h"

#include <QFile>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

using namespace Qt::StringLiterals;

QSize PagePrinter::printableSize(const QPagedPaintDevice &device)
{
    const int dpiX = qMax(1, device.logicalDpiX());
    const int dpiY = qMax(1, device.logicalDpiY());
    return {int(qint64(device.width()) * PrintUnits::DotsPerInch / dpiX),
            int(qint64(device.height()) * PrintUnits::DotsPerInch / dpiY)};
}

bool PagePrinter::print(QPagedPaintDevice &device, const std::vector<PrintPage> &pages,
                        QString *error)
{
    QPainter painter;
    if (!painter.begin(&device)) {
        if (error)
            *error = u"the printing device could not start"_s;
        return false;
    }
    const QFont startFont = painter.font();
    for (size_t i = 0; i < pages.size(); ++i) {
        if (i > 0 && !device.newPage()) {
            if (error)
                *error = u"the printing device refused a new page"_s;
            painter.end();
            return false;
        }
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
            drawer.DrawTextLeft(box.text, box.left, box.right, box.top, box.bottom, box.colour);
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
    // QPdfWriter says nothing when it cannot open its file; the file is tried first.
    {
        QFile probe(path);
        if (!probe.open(QIODevice::WriteOnly)) {
            if (error)
                *error = probe.errorString();
            return false;
        }
    }
    QPdfWriter writer(path);
    writer.setResolution(PrintUnits::DotsPerInch);
    writer.setCreator(u"Kadrun"_s);
    writer.setPageLayout(layout);
    return print(writer, pages(printableSize(writer)), error);
}

/*
 * Keeps the printer dialog's settings as plain values and builds a new QPrinter from them for each
 * job, so a printer that failed carries nothing into the next. keep() stores the values and marks
 * the choice made; until then makePrinter(), queue() and failure() fall back to the system's
 * default printer.
 */
#include "PrinterChoice.h"

#include "PhraseTable.h"

#include <QDir>

std::unique_ptr<QPrinter> PrinterChoice::makePrinter() const
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!m_chosen)
        return printer;
    printer->setOutputFormat(m_format);
    // Only a native print names a queue; a print into a file keeps its chosen format and file
    // name.
    if (m_format == QPrinter::NativeFormat)
        printer->setPrinterName(m_name);
    printer->setOutputFileName(m_file);
    printer->setPageLayout(m_layout);
    printer->setCopyCount(m_copies);
    printer->setColorMode(m_colour);
    printer->setDuplex(m_duplex);
    return printer;
}

void PrinterChoice::keep(const QPrinter &printer)
{
    m_chosen = true;
    m_format = printer.outputFormat();
    m_name = printer.printerName();
    m_file = printer.outputFileName();
    m_layout = printer.pageLayout();
    m_copies = printer.copyCount();
    m_colour = printer.colorMode();
    m_duplex = printer.duplex();
}

QString PrinterChoice::queue(const QPrinter &fresh) const
{
    if (m_chosen)
        return m_format == QPrinter::NativeFormat ? m_name : QString();
    return fresh.outputFormat() == QPrinter::NativeFormat ? fresh.printerName() : QString();
}

QString PrinterChoice::failure(const PhraseTable &phrases, const QPrinter &fresh,
                               const QString &why) const
{
    // The choice names the printer: a fresh printer drops a queue removed since.
    const bool toFile = (m_chosen ? m_format : fresh.outputFormat()) == QPrinter::PdfFormat;
    const QString name = toFile
                             ? QDir::toNativeSeparators(m_chosen ? m_file : fresh.outputFileName())
                             : queue(fresh);
    // Without a file or queue name the message says no printer is set up; a known reason follows
    // on its own line.
    const QString failed = name.isEmpty()
                               ? phrases.newLabel(Labels::NoPrinterSetUp)
                               : phrases.MessagePhrases[Messages::PrinterFailed].arg(name);
    return why.isEmpty() ? failed : failed + u'\n' + why;
}

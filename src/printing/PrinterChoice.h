#pragma once

#include <QPageLayout>
#include <QPrinter>
#include <QString>

#include <memory>

struct PhraseTable;

// The printer the seller chose in the printer dialog, kept as its settings for the rest of
// the run. Every print and preview starts from a fresh printer made of them: one that failed
// to start (no printer, a queue that refused) leaves nothing behind for the next.
class PrinterChoice
{
public:
    // A new printer: the chosen one, or the system's default before any choice.
    std::unique_ptr<QPrinter> makePrinter() const;
    // Keeps what the printer dialog chose on this printer.
    void keep(const QPrinter &printer);

    // The print system's queue a fresh printer prints on: the one chosen, even when it has
    // been removed since (a fresh printer no longer names it), or the default one; empty for
    // a print into a file or without any printer.
    QString queue(const QPrinter &fresh) const;
    // What a print that failed on that fresh printer tells: the printer by its name (the
    // queue, or the file of a print into a file), or that no printer is set up at all; then
    // why, when known.
    QString failure(const PhraseTable &phrases, const QPrinter &fresh, const QString &why) const;

private:
    bool m_chosen = false;
    QPrinter::OutputFormat m_format = QPrinter::NativeFormat;
    QString m_name;
    QString m_file;
    QPageLayout m_layout;
    int m_copies = 1;
    QPrinter::ColorMode m_colour = QPrinter::Color;
    QPrinter::DuplexMode m_duplex = QPrinter::DuplexNone;
};

#pragma once

#include <QString>

class QPrinter;

// What the print system (CUPS) says of a printer's queue. Qt hands a finished document to
// CUPS and drops CUPS's answer, so a job that the queue refused looked printed; these two
// checks give the reason that CUPS gave. Both concern printers of the print system only: a
// printer that writes a file is never refused here. A reason of the scheduler's is in the
// seller's language (that of Qt's default locale, which follows the phrases), or
// `ownReason` where the print system has no translation into it.
class PrintQueue
{
public:
    // Before a job on the queue of that name (none: a printer that writes a file): empty
    // when the queue would print it now; otherwise why not, in the print system's words: the
    // printer does not exist, or the queue is stopped (its state message, else its state
    // reasons).
    static QString refusal(const QString &queue, const QString &ownReason);
    // Right after the document ended on the printer (QPainter::end, same thread): empty when
    // the print system took the job, otherwise its reason (a queue that rejects jobs, a
    // printer removed meanwhile).
    static QString jobRefusal(const QPrinter &printer, const QString &ownReason);
};

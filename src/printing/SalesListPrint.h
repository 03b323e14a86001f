#pragma once

#include "PrintPage.h"
#include "PrinterChoice.h"
#include "SalesListLayout.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct AppContext;
class PrintableList;
class Progress;
class QPrinter;
class QWidget;

// The sales list on paper, in the print preview or in a PDF, all with the same layout.
// The printer chosen with pageSetup() is kept for every later print of the run; each print
// starts from a fresh printer made of that choice.
class SalesListPrint
{
public:
    // What the list prints: the grid's rows, the filter that filled them (for the title,
    // label 112) and the sort key that chose the grouped column.
    struct Source
    {
        // The rows, read on the thread that lays the pages out: for a print or a PDF, the
        // drawing thread. None, with `error` set, when they cannot be read.
        std::function<std::unique_ptr<PrintableList>(QString *error)> rows;
        int rowCount = 0; // the grid's rows as they stand: without rows nothing is printed
        int month = 12;   // 0..11, or 12 for every month
        QString year;
        QString sortKey;
    };

    SalesListPrint(AppContext &ctx, QWidget *parent);
    ~SalesListPrint();

    // The printer dialog; its choice holds until the program ends.
    void pageSetup();
    // Prints on the chosen printer, in landscape, then says so (message 22). Nothing is
    // printed and nothing said for a list without rows; a failure is said instead. The
    // rows are read, laid out and drawn off the window thread, a long print in a progress
    // window.
    bool print(const Source &source);
    // The print preview, from which the seller may print. The rows are read first, off the
    // window thread; the preview paints them on it.
    void preview(const Source &source);
    // Asks where, then writes the list as a PDF and says so; false when cancelled or failed.
    // The rows are read, laid out and drawn off the window thread, a long export in a
    // progress window whose cancel leaves no file (and an older file of that name as it was).
    bool exportPdf(const Source &source, const QString &folder);

    // The printer chosen, shared with the envelopes.
    const std::shared_ptr<PrinterChoice> &printerChoice() const { return m_choice; }

private:
    // Reads the rows and lays them out on pages of that printable size, in a job of the
    // progress window: none, with `error` set, when the rows cannot be read.
    std::optional<std::vector<PrintPage>> laidOut(const Source &source, QSize printableSize,
                                                  Progress &progress, QString *error) const;
    // The list's title for these rows.
    SalesListLayout::Title titleOf(const PrintableList &rows, const Source &source) const;

    AppContext &m_ctx;
    QWidget *m_parent;
    std::shared_ptr<PrinterChoice> m_choice = std::make_shared<PrinterChoice>();
};

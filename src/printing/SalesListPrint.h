#pragma once

#include "PrintPage.h"

#include <QString>

#include <memory>
#include <vector>

struct AppContext;
class PrintableList;
class QPrinter;
class QWidget;

// The sales list on paper, in the print preview or in a PDF, all with the same layout.
// The printer chosen with pageSetup() is kept for every later print of the run.
class SalesListPrint
{
public:
    // What the list prints: the grid's rows, the title (label 112), the year list's text and
    // the sort key that chose the grouped column.
    struct Source
    {
        const PrintableList &list;
        QString title;
        QString year;
        QString sortKey;
    };

    SalesListPrint(AppContext &ctx, QWidget *parent);
    ~SalesListPrint();

    // The printer dialog; its choice holds until the program ends.
    void pageSetup();
    // Prints on the chosen printer, in landscape, then says so (message 22). Nothing is
    // printed and nothing said for a list without rows; a failure is said instead. The
    // pages are drawn off the window thread, a long print in a progress window.
    bool print(const Source &source);
    // The print preview, from which the seller may print.
    void preview(const Source &source);
    // Asks where, then writes the list as a PDF and says so; false when cancelled or failed.
    // The pages are drawn off the window thread, a long export in a progress window whose
    // cancel leaves no file (and an older file of that name as it was).
    bool exportPdf(const Source &source, const QString &folder);

    QPrinter &printer();

private:
    // The list's pages for the printer, which is set to landscape.
    std::vector<PrintPage> pagesFor(QPrinter &printer, const Source &source) const;

    AppContext &m_ctx;
    QWidget *m_parent;
    std::unique_ptr<QPrinter> m_printer;
};

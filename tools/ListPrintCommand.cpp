/*
 * Turns the print-list option values into Options, then writes the chosen sales as a PDF. run()
 * filters the sales by month, year and channel and loads them into a grid model. It groups the
 * rows by the sort key's column, lays them out page by page and writes the file, reporting the
 * page count.
 */
#include "ListPrintCommand.h"

#include "ItemModelList.h"
#include "PagePrinter.h"
#include "PhraseTable.h"
#include "SalesDatabase.h"
#include "SalesGridModel.h"
#include "SalesListLayout.h"

#include <QDate>

using namespace Qt::StringLiterals;

PhraseText ListPrintCommand::setMonth(Options &options, const QString &value)
{
    // "all" stores 12, the value that means every month.
    if (value == u"all") {
        options.month = 12;
        return {};
    }
    bool ok = false;
    const int month = value.toInt(&ok);
    if (!ok || month < 1 || month > 12)
        return PhraseText::message(Messages::ToolMonthValues);
    // The user gives 1 to 12 and the month is stored from zero, so "3" becomes 2.
    options.month = month - 1;
    return {};
}

PhraseText ListPrintCommand::setYear(Options &options, const QString &value)
{
    bool ok = false;
    const int year = value.toInt(&ok);
    // Only a four-character value that parses as a non-negative number passes; the string is
    // stored, not the number.
    if (!ok || value.size() != 4 || year < 0)
        return PhraseText::message(Messages::ToolYearValues);
    options.year = value;
    return {};
}

PhraseText ListPrintCommand::setChannel(Options &options, const QString &value)
{
    // The position in this list is the stored channel: "other" 0, "shop" 1, "all" 2.
    static const QStringList channels = {u"other"_s, u"shop"_s, u"all"_s};
    const qsizetype channel = channels.indexOf(value);
    if (channel < 0)
        return PhraseText::message(Messages::ToolChannelValues);
    options.channel = int(channel);
    return {};
}

PhraseText ListPrintCommand::setSort(Options &options, const QString &value)
{
    // Upper-casing makes the key case-insensitive ("tri:3" becomes "TRI:3"); it must start with
    // "TRI:" and map to a grouped column above zero.
    const QString key = value.toUpper();
    if (SalesListLayout::groupedColumnOf(key) <= 0 || !key.startsWith(u"TRI:"))
        return PhraseText::message(Messages::ToolSortValues);
    options.sortKey = key;
    return {};
}

PhraseText ListPrintCommand::run(const Options &options, SalesDatabase &database, int *pages)
{
    SalesFilter filter;
    filter.month = options.month;
    filter.channel = options.channel;
    // An empty year falls back to the current one; the same string also goes into the page title.
    const QString year =
        options.year.isEmpty() ? QString::number(QDate::currentDate().year()) : options.year;
    filter.year = year;

    // The grid's own rows and headers, as the main window would show them.
    PhraseTable phrases;
    phrases.LoadDefaultPhrases();
    const QString &net = phrases.LabelPhrases[Labels::NetAmount];
    SalesGridModel model;
    // "TRI:3" switches the customer header to first-last order, and beginFill receives the same
    // flag.
    model.setHeaders({phrases.LabelPhrases[Labels::Reference],
                      phrases.LabelPhrases[Labels::ProductType],
                      phrases.LabelPhrases[Labels::SaleDate],
                      phrases.LabelPhrases[options.sortKey == u"TRI:3" ? Labels::CustomerFirstLast
                                                                       : Labels::CustomerLastFirst],
                      phrases.LabelPhrases[Labels::Email], phrases.LabelPhrases[Labels::Product],
                      phrases.LabelPhrases[Labels::Address],
                      phrases.LabelPhrases[Labels::GrossAmount], net, net, net});
    model.beginFill(options.sortKey == u"TRI:3");
    const DbStatus read = database.sales().readGridSales(
        filter, [&model](GridSale &&sale) { model.append(std::move(sale)); });
    // endFill runs even when the read failed, before the error is returned.
    model.endFill();
    if (!read)
        return read.message.text(phrases);
    const int grouped = SalesListLayout::groupedColumnOf(options.sortKey);
    // The layout's grouped column counts from one, while the model counts from zero.
    model.setGroupColumns(SalesGridModel::Type, grouped - 1);

    const ItemModelList rows(model);
    int written = 0;
    // pages is zeroed before the empty check, so an empty selection reports 0 pages and writes no
    // file.
    if (pages)
        *pages = 0;
    // No sale in the selection: nothing printed, no file.
    if (rows.rowCount() == 0)
        return {};
    QString error;
    const bool done = PagePrinter::writePdf(
        options.pdf, PagePrinter::listPdfLayout(),
        [&](QSize printable) {
            const SalesListLayout::Title title = SalesListLayout::title(
                rows, options.month, year, phrases.LabelPhrases[Labels::SalesOfYear],
                phrases.newLabel(Labels::YearsOfSales));
            auto laidOut =
                SalesListLayout(printable).layout(rows, title.text, title.years, grouped);
            // The page count is taken from the layout callback's result and copied to pages once
            // writePdf returns.
            written = int(laidOut.size());
            return laidOut;
        },
        &error);
    if (pages)
        *pages = written;
    return done ? PhraseText()
                : PhraseText::message(Messages::ToolCannotWrite, {options.pdf, error});
}

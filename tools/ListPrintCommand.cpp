#include "ListPrintCommand.h"

#include "ItemModelList.h"
#include "PagePrinter.h"
#include "PhraseTable.h"
#include "SalesDatabase.h"
#include "SalesGridModel.h"
#include "SalesListLayout.h"

#include <QDate>

using namespace Qt::StringLiterals;

QString ListPrintCommand::setMonth(Options &options, const QString &value)
{
    if (value == u"all") {
        options.month = 12;
        return {};
    }
    bool ok = false;
    const int month = value.toInt(&ok);
    if (!ok || month < 1 || month > 12)
        return u"--month attend un mois de 1 \u00E0 12 ou all."_s;
    options.month = month - 1;
    return {};
}

QString ListPrintCommand::setYear(Options &options, const QString &value)
{
    bool ok = false;
    const int year = value.toInt(&ok);
    if (!ok || value.size() != 4 || year < 0)
        return u"--year attend une ann\u00E9e de quatre chiffres."_s;
    options.year = value;
    return {};
}

QString ListPrintCommand::setChannel(Options &options, const QString &value)
{
    static const QStringList channels = {u"other"_s, u"shop"_s, u"all"_s};
    const qsizetype channel = channels.indexOf(value);
    if (channel < 0)
        return u"--channel attend all, shop ou other."_s;
    options.channel = int(channel);
    return {};
}

QString ListPrintCommand::setSort(Options &options, const QString &value)
{
    const QString key = value.toUpper();
    if (SalesListLayout::groupedColumnOf(key) <= 0 || !key.startsWith(u"TRI:"))
        return u"--sort attend TRI:1 \u00E0 TRI:7."_s;
    options.sortKey = key;
    return {};
}

QString ListPrintCommand::run(const Options &options, SalesDatabase &database, int *pages)
{
    SalesFilter filter;
    filter.month = options.month;
    filter.channel = options.channel;
    const QString year =
        options.year.isEmpty() ? QString::number(QDate::currentDate().year()) : options.year;
    filter.year = year;

    // The grid's own rows and headers, as the main window would show them.
    PhraseTable phrases;
    phrases.LoadDefaultPhrases();
    const QString &net = phrases.LabelPhrases[66];
    SalesGridModel model;
    model.setHeaders({phrases.LabelPhrases[49], phrases.LabelPhrases[50], phrases.LabelPhrases[51],
                      phrases.LabelPhrases[options.sortKey == u"TRI:3" ? 52 : 115],
                      phrases.LabelPhrases[53], phrases.LabelPhrases[54], phrases.LabelPhrases[55],
                      phrases.LabelPhrases[56], net, net, net});
    model.beginFill(options.sortKey == u"TRI:3");
    const DbStatus read = database.sales().readGridSales(
        filter, [&model](GridSale &&sale) { model.append(std::move(sale)); });
    model.endFill();
    if (!read)
        return read.message.text(phrases);
    const int grouped = SalesListLayout::groupedColumnOf(options.sortKey);
    model.setGroupColumns(SalesGridModel::Type, grouped - 1);

    const ItemModelList rows(model);
    int written = 0;
    if (pages)
        *pages = 0;
    // No sale in the selection: nothing printed, no file.
    if (rows.rowCount() == 0)
        return {};
    QString error;
    const bool done = PagePrinter::writePdf(
        options.pdf, PagePrinter::listPdfLayout(),
        [&](QSize printable) {
            const SalesListLayout::Title title =
                SalesListLayout::title(rows, options.month, year, phrases.LabelPhrases[112],
                                       phrases.newLabel(Labels::YearsOfSales));
            auto laidOut =
                SalesListLayout(printable).layout(rows, title.text, title.years, grouped);
            written = int(laidOut.size());
            return laidOut;
        },
        &error);
    if (pages)
        *pages = written;
    return done ? QString() : u"impossible d'\u00E9crire %1 : %2"_s.arg(options.pdf, error);
}

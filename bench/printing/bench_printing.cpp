// Times the printing and the monthly chart:
//
//   bench_printing [--folder DIR]
//       DIR: where the chart's sample database is kept ("graphique-1000000.ven"), reused
//            when it is there (default: a folder under the system's temporary folder).
//
//   - the sales list's layout of 100,000 sales grouped as the grid groups them: the walk
//     of the grid's rows and the layout, in pages per second;
//   - writing those pages as a PDF, and the file's size;
//   - one rebuild of the monthly chart at 1,000,000 sales and 200 products: the grouped
//     count alone, then the whole window's rebuild (counts, bar sets, axes), for a month
//     and for a whole year.
// Times are processor time (user + system) of this process, median of several runs: the
// machine is shared.

#include "AppContext.h"
#include "FrmStats.h"
#include "ItemModelList.h"
#include "Measures.h"
#include "MonthChart.h"
#include "PagePrinter.h"
#include "SalesDatabase.h"
#include "SalesGridModel.h"
#include "SalesListLayout.h"
#include "SettingsStore.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// 100,000 made-up sales: 8 types, 50 products, 5,000 customers, dates over a year.
void fillModel(SalesGridModel &model, int n)
{
    model.setHeaders({u"Référence"_s, u"Type de Produit "_s, u"Date de Vente "_s,
                      u"Nom, prénom du client"_s, u"Email"_s, u"Produit"_s, u"Adresse"_s,
                      u"Montant Brut"_s, u"Montant Net"_s, u"Montant Net"_s, u"Montant Net"_s});
    model.beginFill();
    for (int i = 0; i < n; ++i) {
        GridSale sale;
        sale.number = i + 1;
        sale.reference = u"R-%1"_s.arg(100000 + i);
        sale.typeName = u"Type %1"_s.arg(i % 8);
        sale.date =
            u"2026%1%2"_s.arg(1 + i % 12, 2, 10, QChar(u'0')).arg(1 + i % 28, 2, 10, QChar(u'0'));
        sale.lastName = u"Client%1"_s.arg(i % 5000);
        sale.firstName = u"Anne"_s;
        sale.email = u"client%1@exemple.fr"_s.arg(i % 5000);
        sale.productKey = QString::number(i % 50);
        sale.productName = u"Logiciel %1"_s.arg(i % 50);
        sale.grossAmount = u"25.00"_s;
        sale.netAmount = u"21.00"_s;
        sale.currency = u"EUR"_s;
        model.append(std::move(sale));
    }
    model.endFill();
    model.setGroupColumns(SalesGridModel::Type, SalesGridModel::Product);
}

// 1,000,000 sales of 200 products over ten years, only the columns the chart reads.
bool buildChartSample(const QString &file, int sales, int products)
{
    if (QFileInfo::exists(file))
        return true;
    std::printf("building %d sales of %d products in %s ...\n", sales, products, qPrintable(file));
    std::fflush(stdout);
    const QString partial = file + u".part"_s;
    QFile::remove(partial);
    {
        SalesDatabase db(partial);
        if (!db.setBulkWrites(true))
            return false;
        for (int p = 0; p < products; ++p) {
            if (!db.catalogue().addProduct(u"Produit %1"_s.arg(p, 3, 10, QChar(u'0'))))
                return false;
        }
        const int batch = 20000;
        for (int first = 0; first < sales; first += batch) {
            QList<Sale> list;
            for (int i = first; i < std::min(sales, first + batch); ++i) {
                Sale sale;
                sale[Sale::DateAchat] = u"%1%2%3"_s.arg(2015 + qint64(i) * 10 / sales)
                                            .arg(1 + (i / 97) % 12, 2, 10, QChar(u'0'))
                                            .arg(1 + i % 28, 2, 10, QChar(u'0'));
                sale[Sale::DesignationProduit] = QString::number(1 + (qint64(i) * 7919) % products);
                sale[Sale::Nom] = u"Client%1"_s.arg(i % 20000);
                sale[Sale::Partenaire] = QString::number(i % 5 == 0 ? 0 : 1);
                list.append(sale);
            }
            if (!db.sales().addSales(list))
                return false;
        }
        if (!db.setBulkWrites(false))
            return false;
    }
    return QFile::rename(partial, file);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    QString folder = QDir(QDir::tempPath()).filePath(u"kadrun-bench-printing"_s);
    if (arguments.size() >= 2 && arguments.first() == u"--folder")
        folder = arguments.at(1);
    QDir().mkpath(folder);

    // The sales list.
    constexpr int ListSales = 100000;
    SalesGridModel model;
    fillModel(model, ListSales);
    const QSize printable(int((297 - 10) / 25.4 * 600),
                          int((210 - 10) / 25.4 * 600)); // A4 landscape, 5 mm free
    std::vector<PrintPage> pages;
    const double walkMs = medianMs(3, [&] { ItemModelList rows(model); });
    const ItemModelList rows(model);
    const double layoutMs = medianMs(3, [&] {
        pages = SalesListLayout(printable).layout(rows, u"Ventes de l'année "_s, u"2026"_s, 6);
    });
    std::printf(
        "sales list, %d sales, %d rows: %zu pages; walk of the rows %.0f ms, layout %.0f ms "
        "(%.0f pages/s, %.0f pages/s with the walk)\n",
        ListSales, rows.rowCount(), pages.size(), walkMs, layoutMs,
        pages.size() / (layoutMs / 1000), pages.size() / ((layoutMs + walkMs) / 1000));
    QTemporaryDir out;
    const QString pdf = out.filePath(u"liste.pdf"_s);
    const double start = processMs();
    const bool written =
        PagePrinter::writePdf(pdf, PagePrinter::listPdfLayout(), [&](QSize) { return pages; });
    const double pdfMs = processMs() - start;
    std::printf("PDF of those %zu pages: %s in %.0f ms (%.1f MB, %.0f pages/s)\n", pages.size(),
                written ? "written" : "NOT written", pdfMs, QFileInfo(pdf).size() / 1e6,
                pages.size() / (pdfMs / 1000));
    std::fflush(stdout);

    // The monthly chart.
    constexpr int ChartSales = 1000000;
    constexpr int Products = 200;
    const QString sample = QDir(folder).filePath(u"graphique-1000000-v2.ven"_s);
    if (!buildChartSample(sample, ChartSales, Products)) {
        std::fprintf(stderr, "could not build %s\n", qPrintable(sample));
        return 1;
    }
    SalesDatabase database(sample);
    for (const auto &[label, month] :
         {std::pair{"March 2020", 2}, std::pair{"the year 2020", 12}}) {
        qint64 total = 0;
        const double countMs = medianMs(5, [&, month = month] {
            const auto columns = MonthChart::columns(database, u"2020"_s, month);
            total = 0;
            for (const MonthChart::Column &column : columns.value)
                total += column.count;
        });
        std::printf("chart counts, %s, %d sales, %d products: %.1f ms (%lld sales counted)\n",
                    label, ChartSales, Products, countMs, total);
    }
    QTemporaryDir config;
    SettingsStore settings(config.path());
    AppContext ctx;
    ctx.phrases.LoadDefaultPhrases();
    FrmStats window(ctx, settings, database, u"2020"_s);
    for (const auto &[label, month] :
         {std::pair{"March 2020", 2}, std::pair{"the year 2020", 12}}) {
        window.monthList()->setCurrentIndex(month);
        const double rebuildMs = medianMs(5, [&] { window.FillMonthChart(); });
        std::printf("chart window rebuild, %s: %.1f ms (aim: under 200 ms)\n", label, rebuildMs);
    }
    return 0;
}

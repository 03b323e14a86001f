// Times the customers window on made-up sales:
//
//   bench_customers [--folder DIR] [N]
//       N: sales count (default 100000, with 5 000 customers);
//       DIR: where the sample file "ventes-N.ven" is kept, reused when it is there
//            (default: the grid benchmark's folder under the system's temporary folder).
//
// Opening: making FrmClients, loading its lists and first customer, showing it and
// processing events until its first paint; the database opened once beforehand, as the
// program keeps its connection for the run. Saving: "Valider" for a customer with 50 sales
// (added to a copy of the sample, where the 5 000 customers get names of their own), which rewrites
// the 50 sales in one transaction and reads the customers list again. Prints medians of 21 runs
// (after one not counted).

#include "AppContext.h"
#include "CcLients.h"
#include "FrmClients.h"
#include "Measures.h"
#include "SalesDatabase.h"
#include "SampleSales.h"
#include "SettingsStore.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

constexpr int Repeats = 21;

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    const std::optional<SampleDatabase> sample =
        sampleDatabaseFor(app.arguments().mid(1), "bench_customers");
    if (!sample)
        return 2;
    // The save writes: it works on a copy, with one more customer of 50 sales.
    QTemporaryDir scratch;
    const QString file = scratch.filePath(u"Vente.ven"_s);
    if (!QFile::copy(sample->file, file)) {
        std::fprintf(stderr, "could not copy the sample database\n");
        return 1;
    }

    SettingsStore settings(scratch.path());
    AppContext ctx;
    ctx.phrases.LoadDefaultPhrases();
    SalesDatabase database(file);
    if (DbStatus open = database.OpenSalesDatabase(); !open) {
        std::fprintf(stderr, "%s\n", qPrintable(open.message.defaultText()));
        return 1;
    }
    // The sample's 5 000 customers share 500 pairs of names: in the copy each gets a name of
    // its own (the number of its e-mail address), so that the list holds 5 000 customers.
    QList<Sale> renamed;
    const DbStatus read = database.sales().readAllSales([&](Sale &&sale) {
        const QString email = sale[Sale::EmailDuClient];
        QString digits;
        for (QChar c : email.left(email.indexOf(u'@')))
            if (c.isDigit())
                digits += c;
        sale[Sale::Nom] += u'-' + digits;
        renamed << std::move(sale);
    });
    if (!read || !database.sales().updateSales(renamed)) {
        std::fprintf(stderr, "could not rename the customers\n");
        return 1;
    }
    renamed.clear();

    QList<Sale> fifty;
    for (int i = 0; i < 50; ++i) {
        Sale sale;
        sale[Sale::Nom] = u"Aaberg"_s;
        sale[Sale::Prenom] = u"Aase"_s;
        sale[Sale::EmailDuClient] = u"aase@example.no"_s;
        sale[Sale::Adresse1] = u"1 Storgata"_s;
        sale[Sale::CodePostal] = u"0155"_s;
        sale[Sale::Ville] = u"Oslo"_s;
        sale[Sale::Pays] = u"Norvège"_s;
        sale[Sale::DateAchat] = u"20240101"_s;
        sale[Sale::DesignationProduit] = u"1"_s;
        fifty << sale;
    }
    if (!database.sales().addSales(fifty)) {
        std::fprintf(stderr, "could not add the customer's sales\n");
        return 1;
    }

    std::vector<double> opening, saving;
    int customers = 0;
    for (int i = 0; i <= Repeats; ++i) {
        QElapsedTimer clock;
        clock.start();
        FrmClients window(ctx, settings, database, nullptr);
        if (!window.load())
            return 1;
        PaintWatch watch;
        window.installEventFilter(&watch);
        window.show();
        while (!watch.painted)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (i > 0)
            opening.push_back(double(clock.nsecsElapsed()) / 1e6);
        customers = window.customers()->rowCount();

        // "Aase, Aaberg" sorts first.
        window.selectCustomer(0);
        window.Saisie(FrmClients::Town)->setText(i % 2 ? u"Bergen"_s : u"Oslo"_s);
        clock.restart();
        window.Valider();
        if (i > 0)
            saving.push_back(double(clock.nsecsElapsed()) / 1e6);
        window.hide();
        QCoreApplication::processEvents();
    }
    std::printf("customers window opening at %d sales, %d customers (median of %d): %.1f ms\n",
                sample->sales, customers, Repeats, median(opening));
    std::printf("saving an address across 50 sales, the list read again (median of %d): %.1f ms\n",
                Repeats, median(saving));
    return 0;
}

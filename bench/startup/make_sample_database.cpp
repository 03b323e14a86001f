// make_sample_database <folder> <sales>: adds that many made-up sales to the database
// "Vente.ven" of the folder (created when missing).

#include "SalesDatabase.h"
#include "SampleSales.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    bool ok = false;
    const int sales = arguments.value(2).toInt(&ok);
    if (arguments.size() != 3 || !ok || sales < 0) {
        std::fprintf(stderr, "usage: make_sample_database <folder> <sales>\n");
        return 2;
    }
    QDir().mkpath(arguments[1]);
    SalesDatabase database(arguments[1]);
    if (!buildSampleDatabase(database, sales)) {
        std::fprintf(stderr, "could not write the sales\n");
        return 1;
    }
    return 0;
}

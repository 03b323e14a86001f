// Times the sales database against the sqlcipher shell running the same statements on the
// same file: how much our reading adds to the engine's own work.
//
//   bench_database [--folder DIR] [N ...]
//       N: sales counts to build and measure (default 10000 100000);
//       DIR: where the files are kept ("ventes-N.ven"), reused when they are there.
//
// Times are processor time (user + system), not elapsed time: the build machine is shared,
// and waiting for a processor says nothing about either side. The shell's time for a
// statement is the median processor time of a whole shell run (start, key derivation,
// schema) with that statement, minus the median of the same run with a trivial statement
// that reads the first page. Each repeat closes our connection and runs our side, then the
// shell's, so that both start cold and meet the same load. The shell's rows go to /dev/null, so it
// still formats every value as text, as we turn every value into a QString.

#include "Measures.h"
#include "SalesDatabase.h"
#include "SampleSales.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <malloc.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

class Shell
{
public:
    Shell(const QString &program, const QString &file) : m_program(program), m_file(file) {}

    // Median time of one shell run of the statements, in milliseconds.
    double run(const QByteArray &statements, int repeats) const
    {
        const QByteArray script = "PRAGMA key='" + SalesDatabase::defaultPassword().toUtf8() +
                                  "';\n.output /dev/null\n" + statements + ";\n";
        return medianMs(
            repeats,
            [&] {
                QProcess process;
                process.start(m_program, {m_file});
                process.waitForStarted();
                process.write(script);
                process.closeWriteChannel();
                process.waitForFinished(-1);
                if (process.exitCode() != 0 || !process.readAllStandardError().isEmpty())
                    std::fprintf(stderr, "shell failed on: %s\n", statements.constData());
            },
            childrenMs);
    }

private:
    QString m_program;
    QString m_file;
};

void row(const char *what, double ours, double shell)
{
    if (shell > 0.05)
        std::printf("| %-38s | %10.2f | %10.2f | %6.2f |\n", what, ours, shell, ours / shell);
    else
        std::printf("| %-38s | %10.2f | %10s | %6s |\n", what, ours, "< noise", "-");
}

bool measure(int n, const QString &keepFolder)
{
    QTemporaryDir temporary;
    const QString path = keepFolder.isEmpty()
                             ? SalesDatabase::fileIn(temporary.path())
                             : QDir(keepFolder).filePath(u"ventes-%1.ven"_s.arg(n));
    const int repeats = n >= 1000000 ? 3 : 5;
    if (QFileInfo::exists(path)) {
        std::printf("\n%d sales: reusing %s, file %.1f MB\n", n, qPrintable(path),
                    double(QFileInfo(path).size()) / 1e6);
    } else {
        SalesDatabase db(path);
        QElapsedTimer timer;
        timer.start();
        if (!buildSampleDatabase(db, n)) {
            std::fprintf(stderr, "building %d sales failed\n", n);
            return false;
        }
        std::printf("\n%d sales: built in %.1f s, file %.1f MB\n", n,
                    double(timer.elapsed()) / 1000, double(QFileInfo(path).size()) / 1e6);
    }

    const QString program = QStandardPaths::findExecutable(u"sqlcipher"_s);
    const Shell shell(program, path);
    // Each repeat runs our side then the shell's, so both meet the same load on the machine.
    struct Pair
    {
        std::vector<double> ours, shell;
    };
    auto both = [&](Pair &pair, const std::function<void()> &ours, const QByteArray &statements) {
        const double start = processMs();
        ours();
        pair.ours.push_back(processMs() - start);
        if (!program.isEmpty())
            pair.shell.push_back(shell.run(statements, 1));
    };
    auto result = [](const Pair &pair, const Pair &base) {
        return std::pair{median(pair.ours),
                         pair.shell.empty() ? 0.0 : median(pair.shell) - median(base.shell)};
    };

    Pair open, grid, gridMonth, years, distinct, count;
    SalesDatabase db(path);
    std::size_t allRows = 0, monthRows = 0;
    std::vector<GridSale>
        sales; // kept as the grid's model keeps them; freeing is not part of a read
    const SalesFilter all{12, {}, 2};
    const SalesFilter month{2, u"2020"_s, 1};
    QByteArray monthSql = SaleStore::gridStatement(month);
    monthSql.replace("?1", "'1'").replace("?2", "'20200300'").replace("?3", "'20200332'");
    // Rows freed by one read are handed back to the system before the next measurement:
    // otherwise the allocator's tidying of them is charged to whatever allocates next.
    auto freeRows = [&] {
        sales = {};
        malloc_trim(0);
    };
    for (int i = 0; i < repeats; ++i) {
        db.close();
        freeRows();
        both(
            open, [&] { db.OpenSalesDatabase(); }, "SELECT count(*) FROM sqlite_master");
        both(
            grid,
            [&] {
                db.sales().readGridSales(
                    all, [&](GridSale &&sale) { sales.push_back(std::move(sale)); });
            },
            SaleStore::gridStatement(all));
        allRows = sales.size();
        freeRows();
        both(
            gridMonth,
            [&] {
                db.sales().readGridSales(
                    month, [&](GridSale &&sale) { sales.push_back(std::move(sale)); });
            },
            monthSql);
        monthRows = sales.size();
        both(
            years, [&] { db.counts().FillYearList(); }, "SELECT DISTINCT DateAchat FROM Ventes");
        both(
            distinct,
            [&] {
                for (auto column : {SalesDatabase::DistinctColumn::Titles,
                                    SalesDatabase::DistinctColumn::CustomerCurrencies,
                                    SalesDatabase::DistinctColumn::Cities,
                                    SalesDatabase::DistinctColumn::Countries})
                    db.customers().FillDistinctList(column);
            },
            "SELECT DISTINCT CiviliteClient FROM Ventes ORDER BY 1 COLLATE NOCASE;"
            "SELECT DISTINCT MonnaieClient FROM Ventes ORDER BY 1 COLLATE NOCASE;"
            "SELECT DISTINCT Ville FROM Ventes ORDER BY 1 COLLATE NOCASE;"
            "SELECT DISTINCT Pays FROM Ventes ORDER BY 1 COLLATE NOCASE");
        both(
            count, [&] { db.counts().countProductSales(u"7"_s, u"2020"_s); },
            "SELECT count(*) FROM Ventes WHERE DesignationProduit = '7' "
            "AND DateAchat > '20200000' AND DateAchat < '20201232'");
    }
    std::printf("| %-38s | %10s | %10s | %6s |\n", "processor ms, median", "ours", "shell",
                "ratio");
    std::printf("|%s|%s|%s|%s|\n", "----------------------------------------", "------------",
                "------------", "--------");
    row("open (key derivation, tables check)", median(open.ours),
        open.shell.empty() ? 0.0 : median(open.shell));
    const auto [gridOurs, gridShell] = result(grid, open);
    row(qPrintable(u"grid, all months, all channels (%1)"_s.arg(allRows)), gridOurs, gridShell);
    const auto [monthOurs, monthShell] = result(gridMonth, open);
    row(qPrintable(u"grid, March 2020, web shop (%1)"_s.arg(monthRows)), monthOurs, monthShell);
    const auto [yearsOurs, yearsShell] = result(years, open);
    row("year list (shell: distinct DateAchat)", yearsOurs, yearsShell);
    const auto [distinctOurs, distinctShell] = result(distinct, open);
    row("four distinct lists", distinctOurs, distinctShell);
    const auto [countOurs, countShell] = result(count, open);
    row("sales of one product in one year", countOurs, countShell);
    std::fflush(stdout);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QList<int> counts;
    QString keepFolder;
    QStringList arguments = app.arguments().mid(1);
    if (arguments.size() >= 2 && arguments.first() == u"--folder") {
        keepFolder = arguments.at(1);
        arguments = arguments.mid(2);
    }
    for (const QString &argument : arguments) {
        bool ok = false;
        const int n = argument.toInt(&ok);
        if (!ok || n <= 0) {
            std::fprintf(stderr, "usage: bench_database [--folder DIR] [number of sales ...]\n");
            return 2;
        }
        counts << n;
    }
    if (counts.isEmpty())
        counts = {10000, 100000};
    for (int n : counts) {
        if (!measure(n, keepFolder))
            return 1;
    }
    return 0;
}

// Times the sales database against the sqlcipher shell running the same statements on the
// same file: how much our reading adds to the engine's own work.
//
//   bench_database [N ...]     sales counts to build and measure (default 10000 100000)
//
// The shell's time for a statement is the median time of a whole shell run (start, key
// derivation, schema) with that statement, minus the median time of the same run with a
// trivial statement. Its rows go to /dev/null, so it still formats every value as text.

#include "SalesDatabase.h"
#include "SampleSales.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

double medianMs(int repeats, const std::function<void()> &work)
{
    std::vector<double> times;
    for (int i = 0; i < repeats; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

class Shell
{
public:
    Shell(const QString &program, const QString &file) : m_program(program), m_file(file) {}

    // Median time of one shell run of the statements, in milliseconds.
    double run(const QByteArray &statements, int repeats) const
    {
        const QByteArray script = "PRAGMA key='" + SalesDatabase::defaultPassword().toUtf8()
                                  + "';\n.output /dev/null\n" + statements + ";\n";
        return medianMs(repeats, [&] {
            QProcess process;
            process.start(m_program, {m_file});
            process.waitForStarted();
            process.write(script);
            process.closeWriteChannel();
            process.waitForFinished(-1);
            if (process.exitCode() != 0 || !process.readAllStandardError().isEmpty())
                std::fprintf(stderr, "shell failed on: %s\n", statements.constData());
        });
    }

private:
    QString m_program;
    QString m_file;
};

void row(const char *what, double ours, double shell)
{
    if (shell > 0)
        std::printf("| %-38s | %10.2f | %10.2f | %6.2f |\n", what, ours, shell, ours / shell);
    else
        std::printf("| %-38s | %10.2f | %10s | %6s |\n", what, ours, "-", "-");
}

bool measure(int n)
{
    QTemporaryDir folder;
    const QString path = SalesDatabase::fileIn(folder.path());
    const int repeats = n >= 1000000 ? 3 : 5;
    {
        SalesDatabase db(path);
        QElapsedTimer timer;
        timer.start();
        if (!buildSampleDatabase(db, n)) {
            std::fprintf(stderr, "building %d sales failed\n", n);
            return false;
        }
        std::printf("\n%d sales: built in %.1f s, file %.1f MB\n", n, double(timer.elapsed()) / 1000,
                    double(QFileInfo(path).size()) / 1e6);
    }

    const double open = medianMs(repeats, [&] {
        SalesDatabase db(path);
        db.OpenSalesDatabase();
    });

    SalesDatabase db(path);
    db.OpenSalesDatabase();
    std::size_t rows = 0;
    auto gridRead = [&](const SalesFilter &filter) {
        return medianMs(repeats, [&] {
            std::vector<GridSale> sales;
            db.readGridSales(filter, [&](GridSale &&sale) { sales.push_back(std::move(sale)); });
            rows = sales.size();
        });
    };
    const SalesFilter all{12, {}, 2};
    const double grid = gridRead(all);
    const std::size_t allRows = rows;
    const SalesFilter month{2, u"2020"_qs, 1};
    const double gridMonth = gridRead(month);
    const std::size_t monthRows = rows;
    const double years = medianMs(repeats, [&] { db.FillYearList(); });
    const double distinct = medianMs(repeats, [&] {
        for (auto column : {SalesDatabase::DistinctColumn::Titles, SalesDatabase::DistinctColumn::CustomerCurrencies,
                            SalesDatabase::DistinctColumn::Cities, SalesDatabase::DistinctColumn::Countries})
            db.FillDistinctList(column);
    });
    const double count = medianMs(repeats, [&] { db.countProductSales(u"7"_qs, u"2020"_qs); });

    double shellGrid = 0, shellMonth = 0, shellYears = 0, shellDistinct = 0, shellCount = 0, shellOpen = 0;
    const QString program = QStandardPaths::findExecutable(u"sqlcipher"_qs);
    if (!program.isEmpty()) {
        const Shell shell(program, path);
        const int shellRepeats = repeats;
        const double base = shell.run("SELECT count(*) FROM sqlite_master", shellRepeats);
        shellOpen = base;
        shellGrid = shell.run(SalesDatabase::gridStatement(all), shellRepeats) - base;
        QByteArray monthSql = SalesDatabase::gridStatement(month);
        monthSql.replace("?1", "'1'").replace("?2", "'20200300'").replace("?3", "'20200332'");
        shellMonth = shell.run(monthSql, shellRepeats) - base;
        shellYears = shell.run("SELECT DISTINCT DateAchat FROM Ventes", shellRepeats) - base;
        shellDistinct = shell.run("SELECT DISTINCT CiviliteClient FROM Ventes ORDER BY 1 COLLATE NOCASE;"
                                  "SELECT DISTINCT MonnaieClient FROM Ventes ORDER BY 1 COLLATE NOCASE;"
                                  "SELECT DISTINCT Ville FROM Ventes ORDER BY 1 COLLATE NOCASE;"
                                  "SELECT DISTINCT Pays FROM Ventes ORDER BY 1 COLLATE NOCASE",
                                  shellRepeats) - base;
        shellCount = shell.run("SELECT count(*) FROM Ventes WHERE DesignationProduit = '7' "
                               "AND DateAchat > '20200000' AND DateAchat < '20201232'", shellRepeats) - base;
    }

    std::printf("| %-38s | %10s | %10s | %6s |\n", "median, ms", "ours", "shell", "ratio");
    std::printf("|%s|%s|%s|%s|\n", "----------------------------------------", "------------", "------------", "--------");
    row("open (key derivation, tables check)", open, shellOpen);
    row(qPrintable(u"grid, all months, all channels (%1)"_qs.arg(allRows)), grid, shellGrid);
    row(qPrintable(u"grid, March 2020, web shop (%1)"_qs.arg(monthRows)), gridMonth, shellMonth);
    row("year list (shell: distinct DateAchat)", years, shellYears);
    row("four distinct lists", distinct, shellDistinct);
    row("sales of one product in one year", count, shellCount);
    std::fflush(stdout);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QList<int> counts;
    for (const QString &argument : app.arguments().mid(1)) {
        bool ok = false;
        const int n = argument.toInt(&ok);
        if (!ok || n <= 0) {
            std::fprintf(stderr, "usage: bench_database [number of sales ...]\n");
            return 2;
        }
        counts << n;
    }
    if (counts.isEmpty())
        counts = {10000, 100000};
    for (int n : counts) {
        if (!measure(n))
            return 1;
    }
    return 0;
}

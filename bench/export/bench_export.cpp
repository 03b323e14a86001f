// Times `kadrun-tool export-csv FILE` against the sqlcipher shell writing the same sales, with
// the product and type names joined in, as CSV to a file: how much the tool adds to the
// engine's own work.
//
//   bench_export [--folder DIR] [--tool PATH] [N ...]
//       N: sales counts to build and measure (default 100000);
//       DIR: where the application folders are kept ("sales-N"), reused when they are there;
//       PATH: another build of kadrun-tool to time (an older one, to compare).
//
// Both sides are whole processes started the same way, so both pay the start and the key
// derivation. Times are processor time (user + system) of the child, the median of several
// runs taken in turn, so that both meet the same load on a shared machine; elapsed time is
// printed beside it.

#include "Measures.h"
#include "Sale.h"
#include "SalesDatabase.h"
#include "SampleSales.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

struct Times
{
    std::vector<double> processor;
    std::vector<double> elapsed;
};

// Runs the program to its end; false when it failed.
bool timed(QProcess &process, const QString &program, const QStringList &arguments,
           const QByteArray &input, Times &times)
{
    const double before = childrenMs();
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    if (!process.waitForStarted())
        return false;
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(-1);
    times.elapsed.push_back(double(clock.nsecsElapsed()) / 1e6);
    times.processor.push_back(childrenMs() - before);
    const QByteArray errors = process.readAllStandardError();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 ||
        !errors.isEmpty()) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), errors.constData());
        return false;
    }
    return true;
}

// The sales in number order, the product's and the type's numbers replaced by their names
// (kept when no product or type has that number), as the export writes them.
QByteArray joinStatement()
{
    QByteArray columns;
    for (const char *name : Sale::columnNames()) {
        const QByteArray column(name);
        QByteArray value = "V." + column;
        if (column == "DesignationProduit")
            value = "coalesce(P.Nom, V.DesignationProduit)";
        else if (column == "TypeProduit")
            value = "coalesce(T.Nom, V.TypeProduit)";
        columns += (columns.isEmpty() ? "" : ", ") + value + " AS " + column;
    }
    return "SELECT " + columns +
           " FROM Ventes V LEFT JOIN Produits P ON P.NProd = V.DesignationProduit"
           " LEFT JOIN TypeProduit T ON T.NTProd = V.TypeProduit ORDER BY V.NumVente";
}

bool measure(int n, const QString &root, const QString &toolProgram)
{
    const QString home = QDir(root).filePath(u"sales-%1"_s.arg(n));
    QDir().mkpath(home);
    const QString path = SalesDatabase::fileIn(home);
    if (!QFileInfo::exists(path)) {
        std::printf("building %d sales...\n", n);
        std::fflush(stdout);
        SalesDatabase db(home);
        if (!buildSampleDatabase(db, n)) {
            std::fprintf(stderr, "building %d sales failed\n", n);
            return false;
        }
    }

    QTemporaryDir scratch;
    const QString ours = scratch.filePath(u"ours.csv"_s);
    const QString theirs = scratch.filePath(u"shell.csv"_s);
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"KADRUN_HOME"_s, home);
    environment.insert(u"XDG_CONFIG_HOME"_s, scratch.filePath(u"config"_s));
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    tool.setProcessEnvironment(environment);

    const QString shellProgram = QStandardPaths::findExecutable(u"sqlcipher"_s);
    QProcess shell;
    const QByteArray script = "PRAGMA key='" + SalesDatabase::defaultPassword().toUtf8() +
                              "';\n.headers on\n.mode csv\n.output " + theirs.toUtf8() + "\n" +
                              joinStatement() + ";\n";

    Times toolTimes, shellTimes;
    const int repeats = n >= 1000000 ? 3 : 7;
    for (int i = 0; i < repeats; ++i) {
        if (!timed(tool, toolProgram, {u"export-csv"_s, ours}, {}, toolTimes))
            return false;
        if (!shellProgram.isEmpty() && !timed(shell, shellProgram, {path}, script, shellTimes))
            return false;
    }
    std::printf("\n%d sales, CSV %.1f MB\n", n, double(QFileInfo(ours).size()) / 1e6);
    std::printf("| %-28s | %10s | %10s |\n", "median ms", "processor", "elapsed");
    std::printf("|------------------------------|------------|------------|\n");
    std::printf("| %-28s | %10.0f | %10.0f |\n", "kadrun-tool export-csv",
                median(toolTimes.processor), median(toolTimes.elapsed));
    if (shellTimes.processor.empty()) {
        std::printf("(no sqlcipher shell on the PATH)\n");
        return true;
    }
    std::printf("| %-28s | %10.0f | %10.0f |\n", "sqlcipher shell, .mode csv",
                median(shellTimes.processor), median(shellTimes.elapsed));
    std::printf("| %-28s | %10.2f | %10.2f |\n", "ratio",
                median(toolTimes.processor) / median(shellTimes.processor),
                median(toolTimes.elapsed) / median(shellTimes.elapsed));
    std::fflush(stdout);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    QString root = QDir::currentPath() + u"/bench-export"_s;
    QString toolProgram = QString::fromUtf8(KADRUN_TOOL);
    while (arguments.size() >= 2 &&
           (arguments.first() == u"--folder" || arguments.first() == u"--tool")) {
        (arguments.first() == u"--folder" ? root : toolProgram) = arguments.at(1);
        arguments = arguments.mid(2);
    }
    QList<int> counts;
    for (const QString &argument : arguments) {
        bool ok = false;
        const int n = argument.toInt(&ok);
        if (!ok || n <= 0) {
            std::fprintf(
                stderr, "usage: bench_export [--folder DIR] [--tool PATH] [number of sales ...]\n");
            return 2;
        }
        counts << n;
    }
    if (counts.isEmpty())
        counts = {100000};
    for (const int n : counts) {
        if (!measure(n, root, toolProgram))
            return 1;
    }
    return 0;
}

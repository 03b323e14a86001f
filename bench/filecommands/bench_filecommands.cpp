// Times the database file commands on a base of many sales: each step they take, as the
// commands take it, without their questions and dialogs.
//
//   bench_filecommands [--folder DIR] [N]
//       N: sales in the base (default 100000); DIR: where the base is kept ("ventes-N.ven"),
//       reused when it is there.
//
// "SAVE" is the copy of the open base to a file; "NEW" the safety copy and the emptying of
// the sales; "OPEN" the check of the chosen file, the safety copy and the copy over the
// base (with the same password, and with another one, which adds a change of key); the
// password change is the key change of the open base. Each figure is the median of three
// runs, in elapsed time (the disk's writes count) and processor time.

#include "DatabaseCopies.h"
#include "Measures.h"
#include "SafetyCopies.h"
#include "SalesDatabase.h"
#include "SampleSales.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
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

struct Times
{
    double elapsedMs;
    double processMs;
};

// Median of three runs of work; prepare runs before each, untimed.
Times measure(const std::function<void()> &prepare, const std::function<bool()> &work)
{
    std::vector<double> elapsed, cpu;
    for (int i = 0; i < 3; ++i) {
        prepare();
        QElapsedTimer timer;
        timer.start();
        const double cpuStart = processMs();
        if (!work()) {
            std::fprintf(stderr, "a step failed\n");
            std::exit(1);
        }
        cpu.push_back(processMs() - cpuStart);
        elapsed.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(elapsed.begin(), elapsed.end());
    std::sort(cpu.begin(), cpu.end());
    return {elapsed[1], cpu[1]};
}

void print(const char *what, const Times &times)
{
    std::printf("%-52s %9.0f ms elapsed %9.0f ms processor\n", what, times.elapsedMs,
                times.processMs);
}

bool replace(const QString &from, const QString &to)
{
    QFile::remove(to);
    return QFile::copy(from, to);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    QString folder;
    if (const qsizetype at = arguments.indexOf(u"--folder"_s);
        at >= 0 && at + 1 < arguments.size()) {
        folder = arguments[at + 1];
        arguments.remove(at, 2);
    }
    const int n = arguments.isEmpty() ? 100000 : arguments[0].toInt();
    QTemporaryDir scratch;
    if (folder.isEmpty())
        folder = scratch.path();
    QDir().mkpath(folder);

    const QString master = QDir(folder).filePath(u"ventes-%1.ven"_s.arg(n));
    if (!QFileInfo::exists(master)) {
        SalesDatabase db(master);
        if (!buildSampleDatabase(db, n)) {
            std::fprintf(stderr, "could not build the base\n");
            return 1;
        }
    }
    const QString home = scratch.filePath(u"home"_s);
    QDir().mkpath(home);
    const QString base = SalesDatabase::fileIn(home);
    const QString password = SalesDatabase::defaultPassword();
    std::printf("%d sales, %.1f MB\n", n, double(QFileInfo(master).size()) / 1e6);

    // The program's base, opened once as at run time.
    auto database = std::make_unique<SalesDatabase>(home);
    const auto fresh = [&] {
        database.reset();
        replace(master, base);
        database = std::make_unique<SalesDatabase>(home);
        database->OpenSalesDatabase();
    };
    const QString target = scratch.filePath(u"copie.ven"_s);
    print("SAVE: copy of the open base",
          measure(fresh, [&] { return bool(database->files().backupTo(target)); }));

    SafetyCopies safety(home);
    const QDateTime when = QDateTime::currentDateTime();
    print("NEW: safety copy", measure(fresh, [&] { return bool(safety.write(*database, when)); }));
    print("NEW: emptying the sales",
          measure(fresh, [&] { return bool(database->sales().emptySales()); }));

    const QString chosen = scratch.filePath(u"autre.ven"_s);
    replace(master, chosen);
    print("OPEN: check of the chosen file",
          measure([] {}, [&] { return bool(DatabaseCopies::checkSalesFile(chosen, password)); }));
    print("OPEN: copy over the base, same password", measure(fresh, [&] {
              database->close();
              return bool(DatabaseCopies::copyFile(chosen, password, base, password));
          }));
    const QString other = scratch.filePath(u"secret.ven"_s);
    {
        replace(master, other);
        SalesDatabase keyed(other);
        keyed.files().changePassword(u"un autre"_s);
    }
    print("OPEN: copy over the base, another password", measure(fresh, [&] {
              database->close();
              return bool(DatabaseCopies::copyFile(other, u"un autre"_s, base, password));
          }));
    print("OPEN: whole (check, safety copy, copy)", measure(fresh, [&] {
              return DatabaseCopies::checkSalesFile(chosen, password) &&
                     safety.write(*database, when) &&
                     (database->close(),
                      DatabaseCopies::copyFile(chosen, password, base, password));
          }));
    print("Password: key change of the open base", measure(fresh, [&] {
              return bool(database->files().changePassword(u"nouveau mot de passe"_s));
          }));
    return 0;
}

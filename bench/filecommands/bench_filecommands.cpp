// Times the database file commands on a base of many sales: each step they take, as the
// commands take it, without their questions and dialogs; beside each, the time of a plain
// copy of the same file ("cp", then its data forced to the disk) measured in the same run,
// and the ratio of the two.
//
//   bench_filecommands [--folder DIR] [N]
//       N: sales in the base (default 100000); DIR: where the base is kept ("ventes-N.ven"),
//       reused when it is there and never changed: every step works on copies of it.
//
// "SAVE" is the copy of the open base to a file; "NEW" the safety copy and the emptying of
// the sales (the copy under the lock the emptying takes, as the command makes it); "OPEN"
// the check of the chosen file, the safety copy and the replacement of the base's content
// (with the same password, and with another one, re-encrypted on the way); the password
// change is the key change of the open base, then of one safety copy. Each figure is the
// median of three runs, in elapsed time (the disk's writes count) and processor time.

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
#include <QProcess>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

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
        const double cpuStart = processMs() + childrenMs();
        if (!work()) {
            std::fprintf(stderr, "a step failed\n");
            std::exit(1);
        }
        cpu.push_back(processMs() + childrenMs() - cpuStart);
        elapsed.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(elapsed.begin(), elapsed.end());
    std::sort(cpu.begin(), cpu.end());
    return {elapsed[1], cpu[1]};
}

bool replace(const QString &from, const QString &to)
{
    QFile::remove(to);
    return QFile::copy(from, to);
}

// "cp" of the file, then its data forced to the disk.
bool plainCopy(const QString &from, const QString &to)
{
    if (QProcess::execute(u"cp"_s, {from, to}) != 0)
        return false;
    const int fd = ::open(QFile::encodeName(to).constData(), O_RDONLY);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

double copyMs = 0;

void print(const char *what, const Times &times)
{
    std::printf("%-48s %7.0f ms elapsed %7.0f ms processor %7.0f ms copy %5.1fx\n", what,
                times.elapsedMs, times.processMs, copyMs, times.elapsedMs / copyMs);
    std::fflush(stdout);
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
    if (!ensureSampleDatabase(master, n)) {
        std::fprintf(stderr, "could not build the base\n");
        return 1;
    }
    const QString home = scratch.filePath(u"home"_s);
    QDir().mkpath(home);
    const QString base = SalesDatabase::fileIn(home);
    const QString password = SalesDatabase::defaultPassword();
    std::printf("%d sales, %.1f MB\n", n, double(QFileInfo(master).size()) / 1e6);

    const QString target = scratch.filePath(u"copie.ven"_s);
    copyMs = measure([&] { QFile::remove(target); }, [&] { return plainCopy(master, target); })
                 .elapsedMs;

    // The program's base, opened once as at run time; no safety copy left from a run before.
    SafetyCopies safety(home);
    auto database = std::make_unique<SalesDatabase>(home);
    const auto fresh = [&] {
        database.reset();
        replace(master, base);
        QDir(safety.folder()).removeRecursively();
        QFile::remove(target);
        database = std::make_unique<SalesDatabase>(home);
        database->OpenSalesDatabase();
    };
    const QDateTime when = QDateTime::currentDateTime();

    print("SAVE: copy of the open base",
          measure(fresh, [&] { return bool(database->files().backupTo(target)); }));

    print("NEW: safety copy", measure(fresh, [&] { return bool(safety.write(*database, when)); }));
    print("NEW: emptying the sales",
          measure(fresh, [&] { return bool(database->files().emptySales()); }));
    print("NEW: whole (safety copy, emptying)", measure(fresh, [&] {
              return bool(database->files().emptySales(
                  [&] { return safety.write(*database, when).status; }));
          }));

    const QString chosen = scratch.filePath(u"autre.ven"_s);
    replace(master, chosen);
    print("OPEN: check of the chosen file",
          measure([] {}, [&] { return bool(DatabaseCopies::checkSalesFile(chosen, password)); }));
    print("OPEN: whole, same password", measure(fresh, [&] {
              return DatabaseCopies::checkSalesFile(chosen, password) &&
                     database->files().replaceFrom(
                         chosen, [&] { return safety.write(*database, when).status; });
          }));
    const QString other = scratch.filePath(u"secret.ven"_s);
    const QString otherPassword = u"un autre"_s;
    {
        replace(master, other);
        SalesDatabase keyed(other);
        keyed.files().changePassword(otherPassword);
    }
    print("OPEN: whole, another password", measure(fresh, [&] {
              return DatabaseCopies::checkSalesFile(other, otherPassword) &&
                     database->files().replaceFrom(
                         other, [&] { return safety.write(*database, when).status; }, nullptr,
                         otherPassword);
          }));
    print("Password: key change of the open base", measure(fresh, [&] {
              return bool(database->files().changePassword(u"nouveau mot de passe"_s));
          }));
    const QString copy = scratch.filePath(u"copie-securite.ven"_s);
    print("Password: key change of a safety copy",
          measure(
              [&] { replace(master, copy); },
              [&] { return bool(DatabaseCopies::copyFile(copy, password, copy, otherPassword)); }));
    return 0;
}

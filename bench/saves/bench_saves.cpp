// Times what a seller waits for around a save, on a database of sample sales:
//   - the four lists of values already typed (titles, customer currencies, cities,
//     countries) that the review window and the sale form fill each time they open;
//   - one save of a new sale whose product and type exist, by each of the two save rules;
//   - kadrun-tool import of notification files, one transaction per sale.
//
//   bench_saves [--folder DIR] [--sales N] [--files M]
//       N: sales in the database (default 100000); M: notification files (default 10000);
//       DIR: where the sample file "ventes-N.ven" is kept, reused when it is there (the
//       same name as bench_database's). Every write goes to a copy.
//
// Times are elapsed (wall-clock) milliseconds: a save waits for the disk as well.

#include "ImportedSaleSave.h"
#include "ManualSaleSave.h"
#include "Measures.h"
#include "PhraseTable.h"
#include "SalesDatabase.h"
#include "SampleSales.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

double elapsedMs(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

// A sale of the sample's first product and type; i makes it a new one.
SaleDraft draftNumber(int i)
{
    SaleDraft draft;
    draft.fields[0] = u"B%1"_s.arg(i);
    draft.fields[2] = u"banc%1@exemple.fr"_s.arg(i);
    draft.fields[5] = u"Produit 01"_s;
    draft.fields[10] = u"Martin"_s;
    draft.fields[11] = u"Anne"_s;
    draft.fields[12] = u"12 rue du Faubourg"_s;
    draft.fields[14] = u"75011"_s;
    draft.fields[15] = u"Paris"_s;
    draft.fields[17] = u"France"_s;
    draft.fields[20] = u"15/03/2025"_s;
    draft.fields[21] = u"%1:%2:%3"_s.arg(i / 3600 % 24, 2, 10, QChar(u'0'))
                           .arg(i / 60 % 60, 2, 10, QChar(u'0'))
                           .arg(i % 60, 2, 10, QChar(u'0'));
    draft.fields[36] = u"45.10"_s;
    draft.fields[39] = u"EUR"_s;
    draft.typeText = u"Logiciel"_s;
    draft.currencyText = u"EUR"_s;
    return draft;
}

bool copyFile(const QString &from, const QString &to)
{
    QFile::remove(to);
    return QFile::copy(from, to);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    int sales = 100000;
    int files = 10000;
    QString keepFolder;
    const QStringList arguments = app.arguments();
    for (qsizetype i = 1; i + 1 < arguments.size(); i += 2) {
        if (arguments[i] == u"--folder")
            keepFolder = arguments[i + 1];
        else if (arguments[i] == u"--sales")
            sales = arguments[i + 1].toInt();
        else if (arguments[i] == u"--files")
            files = arguments[i + 1].toInt();
    }
    if (sales <= 0 || files <= 0) {
        std::fprintf(stderr, "usage: bench_saves [--folder DIR] [--sales N] [--files M]\n");
        return 2;
    }

    QTemporaryDir scratch;
    const QString sample = keepFolder.isEmpty()
                               ? scratch.filePath(u"sample.ven"_s)
                               : QDir(keepFolder).filePath(u"ventes-%1.ven"_s.arg(sales));
    if (!QFileInfo::exists(sample)) {
        SalesDatabase db(sample);
        const double ms = elapsedMs([&] {
            if (!buildSampleDatabase(db, sales))
                std::fprintf(stderr, "building %d sales failed\n", sales);
        });
        std::printf("%d sample sales built in %.1f s\n", sales, ms / 1000);
    }
    const QString home = scratch.filePath(u"home"_s);
    QDir().mkpath(home);
    const QString path = SalesDatabase::fileIn(home);
    if (!copyFile(sample, path)) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(sample));
        return 1;
    }

    PhraseTable phrases;
    phrases.LoadDefaultPhrases();
    {
        SalesDatabase db(path);
        // The first opening gives a file without the list indexes its indexes.
        const double open = elapsedMs([&] { db.OpenSalesDatabase(); });
        std::printf("\n%d sales, %.1f MB\n", sales, double(QFileInfo(path).size()) / 1e6);
        std::printf("first opening (adds any missing index)    : %8.1f ms\n", open);

        std::vector<double> lists;
        qsizetype values = 0;
        for (int repeat = 0; repeat < 21; ++repeat) {
            values = 0;
            lists.push_back(elapsedMs([&] {
                for (auto column : {SalesDatabase::DistinctColumn::Titles,
                                    SalesDatabase::DistinctColumn::CustomerCurrencies,
                                    SalesDatabase::DistinctColumn::Cities,
                                    SalesDatabase::DistinctColumn::Countries})
                    values += db.customers().FillDistinctList(column).value.size();
            }));
        }
        std::printf("four value lists (%lld values), median     : %8.2f ms\n",
                    static_cast<long long>(values), median(lists));

        std::vector<double> imported;
        std::vector<double> manual;
        ImportedSaleSave review(db, phrases);
        ManualSaleSave form(db, phrases);
        for (int i = 0; i < 51; ++i) {
            imported.push_back(elapsedMs([&] {
                if (review.save(draftNumber(i), true, [](const QString &) { return false; })
                        .outcome != SaveResult::Outcome::Created)
                    std::fprintf(stderr, "review save failed\n");
            }));
            manual.push_back(elapsedMs([&] {
                if (form.save(draftNumber(1000 + i), 0, true).outcome !=
                    SaveResult::Outcome::Created)
                    std::fprintf(stderr, "sale form save failed\n");
            }));
        }
        std::printf("one new sale, review window's save, median: %8.2f ms\n", median(imported));
        std::printf("one new sale, sale form's save, median    : %8.2f ms\n", median(manual));
    }

    // kadrun-tool import into a fresh copy, the files named shortly in their own folder.
    if (!copyFile(sample, path))
        return 1;
    QFile notification(QString::fromUtf8(KADRUN_NOTIFICATION));
    if (!notification.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray text = notification.readAll();
    const QString folder = scratch.filePath(u"mails"_s);
    QDir().mkpath(folder);
    QStringList names;
    for (int i = 0; i < files; ++i) {
        const QString name = u"n%1.txt"_s.arg(i, 5, 10, QChar(u'0'));
        QByteArray one = text;
        one.replace("claire.martin@exemple.fr",
                    QByteArray("client" + QByteArray::number(i) + "@exemple.fr"));
        one.replace("2024031512345", QByteArray::number(2024031500000LL + i));
        QFile file(QDir(folder).filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(one) != one.size())
            return 1;
        names << name;
    }
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"KADRUN_HOME"_s, home);
    environment.insert(u"XDG_CONFIG_HOME"_s, scratch.filePath(u"config"_s));
    tool.setProcessEnvironment(environment);
    tool.setWorkingDirectory(folder);
    tool.setStandardOutputFile(scratch.filePath(u"import.jsonl"_s));
    const double ms = elapsedMs([&] {
        tool.start(QString::fromUtf8(KADRUN_TOOL),
                   QStringList{u"import"_s, u"--type"_s, u"Logiciel"_s} + names);
        tool.waitForFinished(-1);
    });
    QFile output(scratch.filePath(u"import.jsonl"_s));
    output.open(QIODevice::ReadOnly);
    const qsizetype created = output.readAll().count("\"action\":\"created\"");
    if (tool.exitCode() != 0 || created != files)
        std::fprintf(stderr, "import: status %d, %lld of %d created\n%s", tool.exitCode(),
                     static_cast<long long>(created), files,
                     tool.readAllStandardError().constData());
    std::printf("kadrun-tool import of %d files             : %8.1f s, %.0f sales/s\n", files,
                ms / 1000, double(created) / (ms / 1000));
    return 0;
}

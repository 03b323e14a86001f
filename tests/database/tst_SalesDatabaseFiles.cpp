/*
 * Tests how the sales database handles its file as a whole: files that are not sales databases,
 * damage, locks, unwritable folders, missing indexes, the journal mode, stray date values, empty
 * files, copies and the external sqlcipher shell. Each test builds its file in a QTemporaryDir. It
 * uses makeDatabase, a SalesDatabase that is closed when the helper returns, or
 * makeForeignDatabase, a raw SqlConnection running SQL that SalesDatabase is never asked to run.
 * It then opens the file through SalesDatabase and checks the DbStatus or DbResult and its French
 * message. fingerprint proves that a refused or failed call changed no byte.
 */
#include "CheapKeyDerivation.h"
#include "SaleFixtures.h"

#include "SalesDatabase.h"
#include "SqlConnection.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Returns the SHA-256 of the whole file, or an empty array when it cannot be opened, so two
// unreadable files would compare equal.
QByteArray fingerprint(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// A sales database with a few sales, closed again.
void makeDatabase(const QString &path, const QStringList &references,
                  const QString &password = SalesDatabase::defaultPassword())
{
    // The object closes the file when it leaves scope at the end of the helper, so callers get a
    // file nobody holds; a failed QVERIFY only returns from the helper, and the calling test goes
    // on.
    SalesDatabase db(path, password);
    for (const QString &reference : references)
        QVERIFY(db.sales().addSale(makeSale({.date = u"20050101"_s, .reference = reference})));
}

// A file encrypted with our password that holds other tables.
void makeForeignDatabase(const QString &path, const char *sql)
{
    int code = 0;
    QString detail;
    // Goes straight to SqlConnection with the default password, so the SQL below runs without any
    // sales-schema check; exec returns 0 on success, and one string may hold several statements.
    auto connection =
        SqlConnection::open(path, SalesDatabase::defaultPassword(), true, code, detail);
    QVERIFY(connection);
    QCOMPARE(connection->exec(sql), 0);
}

} // namespace

// The database file as a whole: bad files, locks, copies and the sqlcipher shell.
class TestSalesDatabaseFiles : public QObject
{
    Q_OBJECT

private slots:
    // Each row names how the file is spoiled and a fragment the refusal must contain; a wrong
    // password and a plain text file are expected to give the same message.
    void badFileGivesAClearMessageAndStaysUntouched_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("wrong password")
            << u"password"_s << u"mot de passe de la base est incorrect"_s;
        QTest::newRow("plain text") << u"text"_s << u"mot de passe de la base est incorrect"_s;
        QTest::newRow("other tables") << u"other"_s << u"la table Autre n'appartient pas"_s;
        // The sales schema and a trigger: refused at start as by "OPEN".
        QTest::newRow("trigger") << u"trigger"_s << u"un déclencheur (Efface)"_s;
        QTest::newRow("other columns")
            << u"columns"_s << u"la table Ventes n'a pas les colonnes attendues"_s;
    }
    // Builds the bad file for its kind, with "columns" as the final else, takes its fingerprint,
    // opens it through the folder path, and checks that the message names both the fault and the
    // file.
    void badFileGivesAClearMessageAndStaysUntouched()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QTemporaryDir folder;
        const QString path = SalesDatabase::fileIn(folder.path());
        if (kind == u"password") {
            makeDatabase(path, {u"a"_s}, u"autre mot de passe"_s);
        } else if (kind == u"text") {
            QFile text(path);
            QVERIFY(text.open(QIODevice::WriteOnly));
            text.write("Ceci n'est pas une base.\r\n");
        } else if (kind == u"trigger") {
            makeDatabase(path, {u"a"_s});
            // First a real sales file, then a trigger on Ventes that would delete every sale on
            // each insert, so the open must refuse the file before anything is written.
            makeForeignDatabase(path, "CREATE TRIGGER Efface AFTER INSERT ON Ventes BEGIN "
                                      "DELETE FROM Ventes; END");
        } else if (kind == u"other") {
            makeForeignDatabase(path, "CREATE TABLE Autre (x TEXT)");
        } else {
            // Tables with the expected names but other columns, so the open has to look at the
            // columns and not only at the table names.
            makeForeignDatabase(path, "CREATE TABLE Ventes (NumVente INTEGER, Nom TEXT);"
                                      "CREATE TABLE Produits (NProd INTEGER);"
                                      "CREATE TABLE TypeProduit (NTProd INTEGER)");
        }
        // Taken before any SalesDatabase touches the file, so the final comparison covers both the
        // refused open and every call after it.
        const QByteArray before = fingerprint(path);

        SalesDatabase db(folder.path());
        const DbStatus open = db.OpenSalesDatabase();
        QVERIFY(!open);
        QVERIFY2(open.message.defaultText().contains(message),
                 qPrintable(open.message.defaultText()));
        QVERIFY(open.message.defaultText().contains(u"Vente.ven"));

        // Every operation says the same and writes nothing; the object stays usable.
        const DbResult<qint64> added = db.sales().addSale(makeSale({}));
        QVERIFY(!added);
        QCOMPARE(added.status.message.defaultText(), open.message.defaultText());
        int rows = 0;
        // The counter proves that no row reaches the callback, not even part of a result.
        QVERIFY(!db.sales().readGridSales({}, [&](GridSale &&) { ++rows; }));
        QCOMPARE(rows, 0);
        QVERIFY(!db.counts().FillYearList(2020));
        QVERIFY(!db.sales().SupprimerVente(1));
        // None of the calls above reopened the file behind the caller's back.
        QVERIFY(!db.isOpen());
        QCOMPARE(fingerprint(path), before);
    }

    // Three hundred sales go in with one addSales call so that the file spans several 4096-byte
    // pages. The file is then damaged page by page and opened again by its file path. Reading must
    // report "endommagée", the integrity check and any write must fail, and the damaged bytes stay
    // as they were.
    void damagedFileIsReported()
    {
        QTemporaryDir folder;
        const QString path = SalesDatabase::fileIn(folder.path());
        QStringList references;
        for (int i = 0; i < 300; ++i)
            references << u"reference de vente %1"_s.arg(i);
        {
            SalesDatabase db(path);
            QList<Sale> sales;
            for (const QString &reference : references)
                sales << makeSale({.date = u"20050101"_s, .reference = reference});
            QVERIFY(db.sales().addSales(sales));
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        const qint64 size = file.size();
        // Starts at the second page, so the first page stays whole. A 20480-byte file, for
        // example, gets 32 bytes written at 4196, 8292, 12388 and 16484.
        for (qint64 offset = 4096; offset < size; offset += 4096) {
            file.seek(offset + 100);
            file.write(QByteArray(32, '\x5a'));
        }
        file.close();
        const QByteArray before = fingerprint(path);

        SalesDatabase db(path);
        const DbStatus read = db.sales().readGridSales({}, [](GridSale &&) {});
        QVERIFY(!read);
        QVERIFY2(read.message.defaultText().contains(u"endommagée"),
                 qPrintable(read.message.defaultText()));
        QVERIFY(!db.files().checkIntegrity());
        QVERIFY(!db.sales().addSale(makeSale({})));
        QCOMPARE(fingerprint(path), before);
    }

    // A second connection holds an exclusive transaction while the database tries to add a sale.
    // The add must fail with the "used by another program" message. Once the lock is gone the same
    // object must work again, and sale "b" must never appear.
    void lockedFileIsReportedThenUsable()
    {
        QTemporaryDir folder;
        SalesDatabase db(folder.path());
        QVERIFY(db.sales().addSale(makeSale({.reference = u"a"_s})));
        // A short busy timeout makes the blocked add give up quickly instead of waiting on the
        // other connection.
        db.setBusyTimeout(50);

        int code = 0;
        QString detail;
        auto other = SqlConnection::open(db.filePath(), SalesDatabase::defaultPassword(), false,
                                         code, detail);
        QVERIFY(other);
        QCOMPARE(other->exec("BEGIN EXCLUSIVE"), 0);
        const DbResult<qint64> added = db.sales().addSale(makeSale({.reference = u"b"_s}));
        QVERIFY(!added);
        QVERIFY2(added.status.message.defaultText().contains(u"utilisée par un autre programme"),
                 qPrintable(added.status.message.defaultText()));
        // The rollback's result is not checked; it is only there to release the lock.
        other->exec("ROLLBACK");

        QVERIFY(db.sales().addSale(makeSale({.reference = u"c"_s})));
        QCOMPARE(gridReferences(db, {}), (QStringList{u"a"_s, u"c"_s}));
    }

    // Covers a folder that does not exist, a file that must already exist, and a folder without
    // write permission. Permissions are put back before the QVERIFY so that an early return cannot
    // leave a folder QTemporaryDir is unable to remove.
    void unwritablePlaces()
    {
        QTemporaryDir folder;
        SalesDatabase nowhere(folder.filePath(u"absent/Vente.ven"_s));
        const DbStatus open = nowhere.OpenSalesDatabase();
        QVERIFY(!open);
        QVERIFY2(open.message.defaultText().contains(u"Impossible d'ouvrir"),
                 qPrintable(open.message.defaultText()));

        SalesDatabase mustExist(folder.path(), SalesDatabase::defaultPassword(),
                                SalesDatabase::Missing::Fail);
        // With Missing::Fail the open is refused and, as the next check shows, no file is created
        // in its place.
        QVERIFY(!mustExist.OpenSalesDatabase());
        QVERIFY(!QFile::exists(SalesDatabase::fileIn(folder.path())));

        // Root ignores the owner permission bits, so the read-only part cannot fail for it.
        if (geteuid() == 0)
            QSKIP("permissions do not hold for root");
        QTemporaryDir readOnly;
        makeDatabase(SalesDatabase::fileIn(readOnly.path()), {u"a"_s});
        QFile::setPermissions(readOnly.path(), QFile::ReadOwner | QFile::ExeOwner);
        SalesDatabase db(readOnly.path());
        QCOMPARE(gridReferences(db, {}), QStringList{u"a"_s}); // reading still works
        const DbResult<qint64> added = db.sales().addSale(makeSale({}));
        QFile::setPermissions(readOnly.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(!added);
        QVERIFY2(added.status.message.defaultText().contains(u"Vente.ven"),
                 qPrintable(added.status.message.defaultText()));
        // The failed add left the file as it was: still the single sale.
        QCOMPARE(gridReferences(db, {}), QStringList{u"a"_s});
    }

    // A file made before the value lists had indexes gets them when opened, in one go;
    // one that cannot be written is read without them. The lists are the same either way.
    void olderFileGetsTheMissingIndexes()
    {
        // Six city spellings that differ only in case or blanks; the expected list keeps four of
        // them, with "Paris" and "lyon" as the spellings stored first, trimmed.
        QTemporaryDir folder;
        const QString path = SalesDatabase::fileIn(folder.path());
        {
            SalesDatabase db(path);
            for (const QString &city :
                 {u"Paris"_s, u" lyon"_s, u"PARIS "_s, u"\u00C9vry"_s, u"Lyon"_s, u"Agen"_s}) {
                Sale sale = makeSale({});
                sale[Sale::Ville] = city;
                QVERIFY(db.sales().addSale(sale));
            }
        }
        // Opens its own connection on each call so that it counts the indexes actually in the
        // file, whatever state the SalesDatabase objects are in.
        const auto indexCount = [&] {
            int code = 0;
            QString detail;
            auto connection =
                SqlConnection::open(path, SalesDatabase::defaultPassword(), false, code, detail);
            SqlStatement count(connection->handle(),
                               "SELECT count(*) FROM sqlite_master WHERE type = 'index'");
            count.step();
            return count.integer(0);
        };
        const qint64 all = indexCount();
        QVERIFY(all >= 8);
        makeForeignDatabase(path, "DROP INDEX VentesVille; DROP INDEX VentesPays;");
        QCOMPARE(indexCount(), all - 2);

        // Sorted as stored, so the leading blank puts "lyon" first.
        const QStringList cities{u"lyon"_s, u"Agen"_s, u"Paris"_s, u"\u00C9vry"_s};
        // The folder and the file are made read-only so that the missing indexes cannot be built;
        // the list must still come out the same and the index count stay two short.
        if (geteuid() != 0) {
            QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner);
            QFile::setPermissions(path, QFile::ReadOwner);
            SalesDatabase readOnly(path);
            const DbResult<QStringList> list =
                readOnly.customers().FillDistinctList(SalesDatabase::DistinctColumn::Cities);
            readOnly.close();
            QFile::setPermissions(folder.path(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
            QVERIFY2(list, qPrintable(list.status.message.defaultText()));
            QCOMPARE(list.value, cities);
            QCOMPARE(indexCount(), all - 2);
        }
        // A writable open builds both indexes again, so after closing the count is back to its
        // starting value.
        SalesDatabase db(path);
        QCOMPARE(db.customers().FillDistinctList(SalesDatabase::DistinctColumn::Cities).value,
                 cities);
        db.close();
        QCOMPARE(indexCount(), all);
    }

    // Bulk writes go through a log that is folded back into the file at the end; a file
    // left with its log (a run cut short) gets its ordinary form back when next opened.
    void bulkWritesLeaveAnOrdinaryFile()
    {
        QTemporaryDir folder;
        const QString path = SalesDatabase::fileIn(folder.path());
        // Each call reads the mode through a fresh connection, which also works while the
        // SalesDatabase holds the file.
        const auto journalMode = [&] {
            int code = 0;
            QString detail;
            auto connection =
                SqlConnection::open(path, SalesDatabase::defaultPassword(), false, code, detail);
            SqlStatement mode(connection->handle(), "PRAGMA journal_mode");
            mode.step();
            return mode.text(0);
        };
        {
            SalesDatabase db(path);
            // Bulk writes switch the file to WAL: the "-wal" file exists and the mode reads "wal"
            // while the object is open.
            QVERIFY(db.setBulkWrites(true));
            QVERIFY(db.sales().addSale(makeSale({.reference = u"a"_s})));
            QVERIFY(QFile::exists(path + u"-wal"_s));
            QCOMPARE(journalMode(), u"wal"_s);
            QVERIFY(db.sales().addSale(makeSale({.reference = u"b"_s})));
        }
        // Closing folds the log back, leaving no "-wal" file and the ordinary "delete" mode.
        QVERIFY(!QFile::exists(path + u"-wal"_s));
        QCOMPARE(journalMode(), u"delete"_s);

        // Simulates a run cut short by putting the file back into WAL behind SalesDatabase's back.
        makeForeignDatabase(path, "PRAGMA journal_mode = WAL;");
        QCOMPARE(journalMode(), u"wal"_s);
        SalesDatabase db(path);
        QCOMPARE(gridReferences(db, {}), (QStringList{u"a"_s, u"b"_s}));
        db.close();
        QCOMPARE(journalMode(), u"delete"_s);
    }

    // Dates that another program wrote into the file: a BLOB, text that is not UTF-8, a
    // number. The year list ends and keeps the real years.
    void yearListEndsOnDatesOfAnyKind()
    {
        // One ordinary sale gives the year 2005. Five more rows are added through a raw connection
        // with date values of several storage kinds. The year list must still succeed and keep the
        // real years.
        QTemporaryDir folder;
        const QString path = SalesDatabase::fileIn(folder.path());
        makeDatabase(path, {u"R1"_s});
        {
            int code = 0;
            QString detail;
            auto connection =
                SqlConnection::open(path, SalesDatabase::defaultPassword(), false, code, detail);
            QVERIFY(connection);
            QCOMPARE(connection->exec(
                         "INSERT INTO Ventes (NumVente, DateAchat) VALUES "
                         "(10, x'3230303931323331'), (11, CAST(x'32303038FF3031' AS TEXT)), "
                         "(12, CAST(x'FFFE3230303701' AS TEXT)), (13, 20060101), "
                         "(14, '2008' || char(1114111) || '9')"),
                     0);
        }
        // A fresh object reads the rows the raw connection wrote.
        SalesDatabase db(path);
        const DbResult<QStringList> years = db.counts().FillYearList(2031);
        QVERIFY2(years, qPrintable(years.status.message.defaultText()));
        QVERIFY(years.value.contains(u"2005"_s));
        QVERIFY(years.value.contains(u"2008"_s));
        QVERIFY(!years.value.contains(u"2009"_s)); // the BLOB is no date
    }

    // A zero-byte file at the database path is taken as a new database: the tables are made and an
    // add succeeds, unlike the plain text file in the first test.
    void emptyFileGetsTheTables()
    {
        QTemporaryDir folder;
        QFile empty(SalesDatabase::fileIn(folder.path()));
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        SalesDatabase db(folder.path());
        QVERIFY(db.sales().addSale(makeSale({})));
    }

    // backupTo copies the open database over an old file, refuses a folder that does not exist and
    // refuses its own path. A file swapped in while the database is closed is what it reads next.
    void closedFileCanBeReplacedAndCopied()
    {
        QTemporaryDir folder;
        const QString other = folder.filePath(u"autre.ven"_s);
        makeDatabase(other, {u"b"_s});
        SalesDatabase db(folder.path());
        QVERIFY(db.sales().addSale(makeSale({.reference = u"a"_s})));

        // A copy while open is consistent and replaces the target whole.
        const QString copy = folder.filePath(u"copie.ven"_s);
        QFile stale(copy);
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write("ancien contenu");
        stale.close();
        QVERIFY(db.files().backupTo(copy));
        // Missing::Fail makes the copy's open rely on the file that backupTo wrote.
        SalesDatabase copied(copy, SalesDatabase::defaultPassword(), SalesDatabase::Missing::Fail);
        QCOMPARE(gridReferences(copied, {}), QStringList{u"a"_s});
        // The three files are autre.ven, copie.ven and the database's own file, so the backup left
        // no temporary or journal file behind.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), 3); // nothing left beside
        QVERIFY(!db.files().backupTo(folder.filePath(u"absent/copie.ven"_s)));
        QVERIFY(!db.files().backupTo(db.filePath()));

        db.close();
        // The database is closed, so its file can be removed and replaced by a copy of the other
        // one.
        QVERIFY(QFile::remove(db.filePath()));
        QVERIFY(QFile::copy(other, db.filePath()));
        // The closed object opens the file again on its next use and sees the replacement's single
        // sale "b".
        QCOMPARE(gridReferences(db, {}), QStringList{u"b"_s});
    }

    // The program's files keep the engine's own key derivation: the shell, which knows
    // nothing of the tests' cheap one, opens a base made as the program makes it, and only
    // that one.
    void shellOpensOurFileWithThePassword()
    {
        // Skips when no sqlcipher shell is on the PATH.
        const QString shell = QStandardPaths::findExecutable(u"sqlcipher"_s);
        if (shell.isEmpty())
            QSKIP("the sqlcipher shell is not installed");
        QTemporaryDir folder;
        const QString programFile = folder.filePath(u"programme.ven"_s);
        const QString testFile = folder.filePath(u"test.ven"_s);
        {
            // The guard lives only in this block, so programFile is made with the program's
            // derivation and testFile, made after the block, with the tests' own.
            const ProductKeyDerivation asTheProgram;
            makeDatabase(programFile, {u"a"_s, u"b"_s});
        }
        makeDatabase(testFile, {u"a"_s, u"b"_s});

        // Feeds the key and a query on stdin and closes it so the shell exits. It waits up to ten
        // seconds and returns trimmed stdout; "(not started)" keeps a launch failure apart from
        // empty output.
        const auto shellReads = [&](const QString &file) {
            QProcess process;
            process.start(shell, {file});
            if (!process.waitForStarted())
                return QByteArray("(not started)");
            process.write(u"PRAGMA key='%1';\nSELECT count(*), max(ReferenceVente) FROM Ventes;\n"_s
                              .arg(SalesDatabase::defaultPassword())
                              .toUtf8());
            process.closeWriteChannel();
            process.waitForFinished(10000);
            return process.readAllStandardOutput().trimmed();
        };
        // The shell prints rows with "|" between columns, so "2|b" is a count of 2 and a highest
        // reference of "b".
        QCOMPARE(shellReads(programFile), QByteArray("2|b"));
        if (CheapKeyDerivation::rounds() == 0)
            return; // the tests run with the engine's own derivation: nothing else to tell
        // The shell's error goes to stderr, which is not read, so stdout is empty.
        QCOMPARE(shellReads(testFile), QByteArray()); // "file is encrypted or is not a database"

        // And each opens only under the derivation it was made with.
        SalesDatabase cheap(programFile, SalesDatabase::defaultPassword(),
                            SalesDatabase::Missing::Fail);
        // No guard is alive here, so the tests' derivation is used and the program's file is
        // refused.
        QVERIFY(!cheap.OpenSalesDatabase());
        // Declared before product so that the program's derivation is in force when product opens.
        const ProductKeyDerivation asTheProgram;
        SalesDatabase product(programFile, SalesDatabase::defaultPassword(),
                              SalesDatabase::Missing::Fail);
        QVERIFY(product.OpenSalesDatabase());
    }
};

// Builds a main with a QCoreApplication, enough for tests that need no widgets.
QTEST_GUILESS_MAIN(TestSalesDatabaseFiles)
#include "tst_SalesDatabaseFiles.moc"

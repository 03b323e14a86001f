/*
 * Tests the operations on whole sales database files: the check a file must pass before it
 * replaces the base, copies under another password, dated safety copies, password changes,
 * replacing the base and emptying its sales. The helpers in the anonymous namespace build a closed
 * base (makeBase), count its sales (saleCount), hash a file (fingerprint) and read raw rows on a
 * connection of their own (rowsOf), so the results are read back apart from the SalesDatabase
 * under test. Each test works in its own QTemporaryDir. Several tests open a second SqlConnection
 * to stand for another program that holds a lock or writes; one runs that writer on a thread,
 * stopped by a scope guard.
 */
#include "SaleFixtures.h"

#include "DatabaseCopies.h"
#include "Progress.h"
#include "SafetyCopies.h"
#include "SalesDatabase.h"
#include "SqlConnection.h"
#include "SqlStatement.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

using Code = DbFileStatus::Code;

// The SHA-256 of the whole file, used to prove that a file is unchanged byte for byte; a file that
// does not open gives an empty array, so two unreadable files compare equal.
QByteArray fingerprint(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// A sales database holding sales with these references, closed again.
void makeBase(const QString &path, int sales,
              const QString &password = SalesDatabase::defaultPassword())
{
    // All the sales go in through one addSales call, with a fixed date and references "vente
    // numéro 0", "vente numéro 1" and so on; the base closes when db leaves scope at the end. A
    // failed QVERIFY here fails the test but returns only from makeBase.
    SalesDatabase db(path, password);
    QList<Sale> list;
    for (int i = 0; i < sales; ++i)
        list << makeSale({.date = u"20050101"_s, .reference = u"vente numéro %1"_s.arg(i)});
    QVERIFY(db.sales().addSales(list));
}

// Missing::Fail keeps an absent file from being created. Any failed read, a wrong password
// included, gives -1; the tests rely on this to show that a password no longer opens a file.
int saleCount(const QString &path, const QString &password = SalesDatabase::defaultPassword())
{
    SalesDatabase db(path, password, SalesDatabase::Missing::Fail);
    int count = 0;
    if (!db.sales().readAllSales([&](Sale &&) { ++count; }))
        return -1;
    return count;
}

// Truncates, so the file holds exactly these bytes; used to plant files that are not sales bases,
// or stray files beside the copies.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// The rows of each of these statements (of one column), on a connection of its own.
QStringList rowsOf(const QString &path, const QStringList &statements,
                   const QString &password = SalesDatabase::defaultPassword())
{
    // The rows of all the statements come back in one list, in statement order; a connection that
    // does not open gives a one-element list holding the detail, which then fails a comparison
    // instead of passing for an empty result.
    int code = 0;
    QString detail;
    auto connection = SqlConnection::open(path, password, false, code, detail);
    if (!connection)
        return {u"not opened: "_s + detail};
    QStringList rows;
    for (const QString &sql : statements) {
        const QByteArray utf8 = sql.toUtf8();
        SqlStatement statement(connection->handle(), utf8.constData());
        while (statement.step() == 100 /* SQLITE_ROW */)
            rows << statement.text(0);
    }
    return rows;
}

} // namespace

// Whole database files: the check before a file replaces the base, copies under another
// password, the dated safety copies and a change of the base's password.
class TestDatabaseCopies : public QObject
{
    Q_OBJECT
private slots:
    void checkTellsWhatAFileIs_data();
    void checkTellsWhatAFileIs();
    void copyTakesTheTargetsPassword();
    void failedCopyLeavesTheTargetAsItWas();
    void safetyCopiesKeepTheLastTen();
    void safetyCopyOfABaseThatDoesNotOpen();
    void newSafetyCopyStaysWhateverTheClock();
    void safetyCopiesTakeTheNewPassword();
    void openTriesThePasswordsInOrder();
    void replaceHoldsTheWriteLock();
    void passwordChange();
    void passwordChangeRefusedKeepsTheOldOne();
    void copyIsOneCommittedStateWhileAnotherProgramWrites_data();
    void copyIsOneCommittedStateWhileAnotherProgramWrites();
    void stoppedOrFailedCopyLeavesEverythingAsItWas();
    void emptyingKeepsCatalogueSchemaAndPassword();
};

// The kind column is either the name of a case handled in checkTellsWhatAFileIs, or an SQL
// statement (starting with CREATE or DROP) run on a good base; code is the expected
// DbFileStatus::Code as an int.
void TestDatabaseCopies::checkTellsWhatAFileIs_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("code");
    QTest::newRow("sales base") << "good" << int(Code::Ok);
    // No branch builds a file for "missing", so the path simply does not exist.
    QTest::newRow("missing") << "missing" << int(Code::Missing);
    QTest::newRow("empty file") << "empty" << int(Code::NotSalesBase);
    QTest::newRow("text") << "text" << int(Code::NotSalesBase);
    QTest::newRow("database without password") << "plain" << int(Code::NotSalesBase);
    QTest::newRow("another password") << "password" << int(Code::NotOpened);
    QTest::newRow("other tables") << "tables" << int(Code::NotSalesBase);
    // The sales schema with something more: refused, as at start.
    QTest::newRow("trigger") << "CREATE TRIGGER t AFTER INSERT ON Ventes BEGIN DELETE FROM "
                                "Produits; END"
                             << int(Code::NotSalesBase);
    QTest::newRow("view") << "CREATE VIEW v AS SELECT * FROM Ventes" << int(Code::NotSalesBase);
    QTest::newRow("virtual table")
        << "CREATE VIRTUAL TABLE v USING fts4(a)" << int(Code::NotSalesBase);
    QTest::newRow("extra table") << "CREATE TABLE Clients (Nom TEXT)" << int(Code::NotSalesBase);
    QTest::newRow("unknown index")
        << "CREATE INDEX Autre ON Ventes (Ville)" << int(Code::NotSalesBase);
    QTest::newRow("known index, other columns")
        << "DROP INDEX VentesVille; CREATE INDEX VentesVille ON Ventes (Pays)"
        << int(Code::NotSalesBase);
    // A known index that is missing still passes, unlike a changed or extra one above.
    QTest::newRow("a known index missing") << "DROP INDEX VentesVille" << int(Code::Ok);
    QTest::newRow("damaged pages") << "damaged" << int(Code::Damaged);
}

// For each kind, builds the file and checks it with the default password: the code must match, the
// message must be empty only for Ok and otherwise name the file (unless it is missing), and the
// check must leave the file byte for byte as it was.
void TestDatabaseCopies::checkTellsWhatAFileIs()
{
    QFETCH(QString, kind);
    QFETCH(int, code);
    QTemporaryDir folder;
    const QString path = folder.filePath(u"autre.ven"_s);
    if (kind == u"good") {
        makeBase(path, 3);
    } else if (kind == u"empty") {
        writeFile(path, {});
    } else if (kind == u"text") {
        writeFile(path, "Ceci n'est pas une base.\r\n");
    } else if (kind == u"plain") {
        // The first page of a database without encryption begins with its format's name.
        writeFile(path, QByteArray("SQLite format 3\0", 16) + QByteArray(4096 - 16, '\0'));
    } else if (kind == u"password") {
        makeBase(path, 3, u"autre mot de passe"_s);
    } else if (kind == u"tables") {
        // The true argument is given here where the path does not exist yet; the result is a file
        // under the right password with a Ventes table that is not the sales schema.
        int openCode = 0;
        QString detail;
        auto other =
            SqlConnection::open(path, SalesDatabase::defaultPassword(), true, openCode, detail);
        QVERIFY(other);
        QCOMPARE(other->exec("CREATE TABLE Ventes (NumVente INTEGER, Nom TEXT)"), 0);
    } else if (kind.startsWith(u"CREATE"_s) || kind.startsWith(u"DROP"_s)) {
        // A good base with one sale, whose schema the statement then changes through a connection
        // of its own.
        makeBase(path, 1);
        int openCode = 0;
        QString detail;
        auto other =
            SqlConnection::open(path, SalesDatabase::defaultPassword(), false, openCode, detail);
        QVERIFY(other);
        QCOMPARE(other->exec(kind.toUtf8().constData()), 0);
    } else if (kind == u"damaged") {
        // 300 sales make the file span many 4096-byte blocks; 32 fixed bytes are written at offset
        // 100 of each block from offset 8192 on, leaving the first 8192 bytes as they were.
        makeBase(path, 300);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        for (qint64 offset = 8192; offset < file.size(); offset += 4096) {
            file.seek(offset + 100);
            file.write(QByteArray(32, '\x5a'));
        }
    }
    const QByteArray before = fingerprint(path);
    const DbFileStatus checked =
        DatabaseCopies::checkSalesFile(path, SalesDatabase::defaultPassword());
    QCOMPARE(int(checked.code), code);
    QCOMPARE(checked.message.defaultText().isEmpty(), code == int(Code::Ok));
    if (code != int(Code::Ok) && kind != u"missing")
        QVERIFY2(checked.message.defaultText().contains(u"autre.ven"_s),
                 qPrintable(checked.message.defaultText()));
    QCOMPARE(fingerprint(path), before); // the check writes nothing
    // The same file passes under its own password: NotOpened was about the password, not the file.
    if (kind == u"password")
        QVERIFY(DatabaseCopies::checkSalesFile(path, u"autre mot de passe"_s));
}

// The source, under "à lui", replaces a target under the default password: the target then holds
// the source's 5 sales under the target's password, which the source's password no longer opens,
// and the source is unchanged.
void TestDatabaseCopies::copyTakesTheTargetsPassword()
{
    QTemporaryDir folder;
    const QString source = folder.filePath(u"source.ven"_s);
    const QString target = SalesDatabase::fileIn(folder.path());
    makeBase(source, 5, u"à lui"_s);
    makeBase(target, 1);
    const QByteArray sourceBefore = fingerprint(source);

    QVERIFY(DatabaseCopies::copyFile(source, u"à lui"_s, target, SalesDatabase::defaultPassword()));
    QCOMPARE(saleCount(target), 5);
    QCOMPARE(saleCount(target, u"à lui"_s), -1);
    QCOMPARE(fingerprint(source), sourceBefore);
    // Only the source and the target: nothing temporary is left beside them.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), 2); // nothing left beside
}

// Three failures: a target in a folder that does not exist and a folder in the target's place give
// WriteFailed, and a wrong source password gives NotOpened; in every case the target folder gains
// no file.
void TestDatabaseCopies::failedCopyLeavesTheTargetAsItWas()
{
    QTemporaryDir folder;
    const QString source = folder.filePath(u"source.ven"_s);
    makeBase(source, 2);
    // No folder to write in, and a folder in the target's place.
    const DbFileStatus nowhere = DatabaseCopies::copyFile(source, SalesDatabase::defaultPassword(),
                                                          folder.filePath(u"absent/Vente.ven"_s),
                                                          SalesDatabase::defaultPassword());
    QCOMPARE(nowhere.code, Code::WriteFailed);
    QVERIFY2(nowhere.message.defaultText().contains(u"absent"_s),
             qPrintable(nowhere.message.defaultText()));
    QVERIFY(QDir(folder.path()).mkdir(u"dossier.ven"_s));
    // A file inside the folder that stands in the target's place, to show that the failed copy
    // leaves the folder's content alone.
    QVERIFY(QFile::copy(source, folder.filePath(u"dossier.ven/garde.ven"_s)));
    const DbFileStatus onFolder = DatabaseCopies::copyFile(source, SalesDatabase::defaultPassword(),
                                                           folder.filePath(u"dossier.ven"_s),
                                                           SalesDatabase::defaultPassword());
    QCOMPARE(onFolder.code, Code::WriteFailed);
    QVERIFY(QFile::exists(folder.filePath(u"dossier.ven/garde.ven"_s)));
    // The failed copies left no temporary file in the folder.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{u"source.ven"_s});
    // A source that does not open is a failure of the source.
    const DbFileStatus wrongKey = DatabaseCopies::copyFile(
        source, u"faux"_s, folder.filePath(u"copie.ven"_s), SalesDatabase::defaultPassword());
    QCOMPARE(wrongKey.code, Code::NotOpened);
    QVERIFY(!QFile::exists(folder.filePath(u"copie.ven"_s)));
}

// Twelve copies at two per second from 23:59:58 on the last day of the year: i / 2 gives seconds
// +0, +0, +1, +1 and so on, so the second copy of each second takes a "-2" suffix and the twelfth,
// at +5 s, is named 20270101-000003-2.
void TestDatabaseCopies::safetyCopiesKeepTheLastTen()
{
    QTemporaryDir folder;
    SalesDatabase db(folder.path());
    QVERIFY(db.sales().addSale(makeSale({.reference = u"a"_s})));
    SafetyCopies copies(folder.path());
    QDir().mkpath(copies.folder());
    // Files that are not dated ".ven" copies, including the base's own name and a dated ".txt";
    // the pruning must leave each of them.
    const QStringList others = {u"notes.txt"_s, u"Vente.ven"_s, u"Vente-ancienne.ven"_s,
                                u"Vente-20010101-000000.txt"_s};
    for (const QString &name : others)
        writeFile(QDir(copies.folder()).filePath(name), "garder");

    const QDateTime start(QDate(2026, 12, 31), QTime(23, 59, 58));
    QStringList written;
    for (int i = 0; i < 12; ++i) {
        // Two copies in each second, across a change of year.
        const DbResult<QString> copy = copies.write(db, start.addSecs(i / 2));
        QVERIFY2(copy, qPrintable(copy.status.message.defaultText()));
        written << copy.value;
    }
    QCOMPARE(QFileInfo(written[0]).fileName(), u"Vente-20261231-235958.ven"_s);
    QCOMPARE(QFileInfo(written[1]).fileName(), u"Vente-20261231-235958-2.ven"_s);
    QCOMPARE(QFileInfo(written[11]).fileName(), u"Vente-20270101-000003-2.ven"_s);
    // The ten before the last, and the last: oldest first.
    QCOMPARE(copies.copies(), written.mid(1));
    for (const QString &name : others)
        QVERIFY2(QFile::exists(QDir(copies.folder()).filePath(name)), qPrintable(name));
    // The newest copy opens under the base's default password and holds its one sale.
    QCOMPARE(saleCount(written.last()), 1);
    // The base is still the program's own, open and usable.
    QVERIFY(db.sales().addSale(makeSale({.reference = u"b"_s})));
}

// A base under "ancien" that the default password does not open is still copied, byte for byte; a
// database with no file gives success with an empty path, as there is nothing to copy.
void TestDatabaseCopies::safetyCopyOfABaseThatDoesNotOpen()
{
    QTemporaryDir folder;
    makeBase(SalesDatabase::fileIn(folder.path()), 2, u"ancien"_s);
    SalesDatabase db(folder.path()); // the default password does not open it
    const DbResult<QString> copy =
        SafetyCopies(folder.path()).write(db, QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
    QVERIFY2(copy, qPrintable(copy.status.message.defaultText()));
    QCOMPARE(fingerprint(copy.value), fingerprint(db.filePath()));

    QTemporaryDir empty;
    SalesDatabase none(empty.filePath(u"Vente.ven"_s));
    const DbResult<QString> nothing =
        SafetyCopies(empty.path()).write(none, QDateTime::currentDateTime());
    QVERIFY(nothing);
    QVERIFY(nothing.value.isEmpty());
}

// Ten copies planted with names and file times years later, as if the clock had been set back; the
// new copy's file time is the current one, earlier than all of them, so copies() lists it first,
// and all eleven must remain.
void TestDatabaseCopies::newSafetyCopyStaysWhateverTheClock()
{
    QTemporaryDir folder;
    SalesDatabase db(folder.path());
    QVERIFY(db.sales().addSale(makeSale({.reference = u"a"_s})));
    SafetyCopies copies(folder.path());
    QDir().mkpath(copies.folder());
    // Ten copies written later than the new one will be named: the clock was set back.
    QStringList later;
    for (int i = 0; i < 10; ++i) {
        const QString path =
            QDir(copies.folder())
                .filePath(u"Vente-20300101-0000%1.ven"_s.arg(i, 2, 10, QChar(u'0')));
        writeFile(path, "copie");
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime(QDate(2029, 1, 1), QTime(0, 0)).addDays(i),
                                 QFileDevice::FileModificationTime));
        later << path;
    }
    // Left by a copy cut short.
    const QString stale = QDir(copies.folder()).filePath(u"Vente-20260101-000000.ven.aB3xYz"_s);
    const QString notOurs = QDir(copies.folder()).filePath(u"notes.ven.txt"_s);
    for (const QString &path : {stale, notOurs})
        writeFile(path, "reste");

    const DbResult<QString> copy = copies.write(db, QDateTime(QDate(2026, 1, 1), QTime(12, 0)));
    QVERIFY2(copy, qPrintable(copy.status.message.defaultText()));
    QVERIFY(QFile::exists(copy.value));
    QCOMPARE(saleCount(copy.value), 1);
    // Ordered by the time they were written: the new copy is the oldest, and stays.
    QCOMPARE(copies.copies(), QStringList{copy.value} + later);
    QVERIFY(!QFile::exists(stale));
    QVERIFY(QFile::exists(notOurs));
}

// Four copies: two under the old password, one under a password not given, one already under the
// new one. changePassword re-keys the first two, reports the third by file name, leaves the fourth
// byte for byte, and calls the progress callback once per copy, ending at (4, 4).
void TestDatabaseCopies::safetyCopiesTakeTheNewPassword()
{
    QTemporaryDir folder;
    SafetyCopies copies(folder.path());
    QDir().mkpath(copies.folder());
    // copyPath(n) is the copy named for second n of 2026-01-01, n from 1 to 4.
    const auto copyPath = [&](int second) {
        return QDir(copies.folder()).filePath(u"Vente-20260101-00000%1.ven"_s.arg(second));
    };
    makeBase(copyPath(1), 2, u"ancien"_s);
    makeBase(copyPath(2), 3, u"ancien"_s);
    makeBase(copyPath(3), 4, u"inconnu"_s); // under a password older still
    makeBase(copyPath(4), 5, u"nouveau"_s);
    const QDateTime written(QDate(2026, 1, 1), QTime(0, 0));
    // Known file times, one second apart, so the test can check afterwards that re-keyed copies
    // keep their times and thus their order.
    for (int i = 1; i <= 4; ++i) {
        QFile file(copyPath(i));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(written.addSecs(i), QFileDevice::FileModificationTime));
    }
    const QByteArray untouched = fingerprint(copyPath(4));
    QList<std::pair<int, int>> steps;
    const QList<DbText> failures =
        copies.changePassword(u"ancien"_s, u"nouveau"_s, [&](int done, int count) {
            steps.append({done, count});
        });

    QCOMPARE(failures.size(), 1);
    const QString failure = failures[0].defaultText();
    QVERIFY2(failure.contains(u"Vente-20260101-000003.ven"_s), qPrintable(failure));
    QCOMPARE(saleCount(copyPath(1), u"nouveau"_s), 2);
    QCOMPARE(saleCount(copyPath(2), u"nouveau"_s), 3);
    QCOMPARE(saleCount(copyPath(1), u"ancien"_s), -1);
    QCOMPARE(saleCount(copyPath(3), u"inconnu"_s), 4);
    QCOMPARE(fingerprint(copyPath(4)), untouched);
    // Each keeps its place among the others.
    for (int i = 1; i <= 4; ++i)
        QCOMPARE(QFileInfo(copyPath(i)).lastModified(), written.addSecs(i));
    QCOMPARE(steps.size(), 4);
    QCOMPARE(steps.last(), std::make_pair(4, 4));
    QCOMPARE(QDir(copies.folder()).entryList(QDir::Files).size(), 4); // no temporary left
}

// openWithFirstOf tries the passwords in order and keeps the first that opens: here index 1, which
// becomes db.password(). When none opens, wrongPassword is set and the base is left closed; a file
// of 4096 'x' bytes and a missing file both fail with wrongPassword unset.
void TestDatabaseCopies::openTriesThePasswordsInOrder()
{
    QTemporaryDir folder;
    makeBase(SalesDatabase::fileIn(folder.path()), 2, u"en attente"_s);
    SalesDatabase db(folder.path(), u"gardé"_s, SalesDatabase::Missing::Fail);
    const SalesDatabase::OpenOutcome opened =
        db.openWithFirstOf({u"gardé"_s, u"en attente"_s, SalesDatabase::defaultPassword()});
    QVERIFY2(opened.status, qPrintable(opened.status.message.defaultText()));
    QCOMPARE(opened.used, 1);
    QCOMPARE(db.password(), u"en attente"_s);
    QVERIFY(db.sales().addSale(makeSale({})));

    const SalesDatabase::OpenOutcome refused =
        db.openWithFirstOf({u"gardé"_s, SalesDatabase::defaultPassword()});
    QVERIFY(!refused.status);
    QVERIFY(refused.wrongPassword);
    QVERIFY(!db.isOpen());

    // A damaged file is no matter of password: no other is tried.
    QTemporaryDir other;
    writeFile(SalesDatabase::fileIn(other.path()), QByteArray(4096, 'x'));
    // An empty password with Missing::Fail, so opening never creates the file.
    SalesDatabase text(other.path(), QString(), SalesDatabase::Missing::Fail);
    QVERIFY(!text.openWithFirstOf({u"a"_s}).status);
    QDir().remove(SalesDatabase::fileIn(other.path()));
    const SalesDatabase::OpenOutcome missing = text.openWithFirstOf({u"a"_s, u"b"_s});
    QVERIFY(!missing.status);
    QVERIFY(!missing.wrongPassword);
}

void TestDatabaseCopies::replaceHoldsTheWriteLock()
{
    QTemporaryDir folder;
    const QString path = SalesDatabase::fileIn(folder.path());
    makeBase(path, 2);
    const QString chosen = folder.filePath(u"autre.ven"_s);
    makeBase(chosen, 5);
    SalesDatabase db(folder.path());
    // A short busy timeout so the refused attempt below returns after about 50 ms instead of
    // waiting.
    db.setBusyTimeout(50);
    QVERIFY(db.OpenSalesDatabase());

    // Another program in the middle of a change: refused, nothing changes.
    int code = 0;
    QString detail;
    auto other = SqlConnection::open(path, SalesDatabase::defaultPassword(), false, code, detail);
    QVERIFY(other);
    other->setBusyTimeout(50);
    // The other connection holds the write lock, so replaceFrom must refuse without running its
    // callback and leave the 2 sales.
    QCOMPARE(other->exec("BEGIN IMMEDIATE"), 0);
    bool ran = false;
    const DbStatus busy = db.files().replaceFrom(chosen, [&] {
        ran = true;
        return DbStatus::success();
    });
    QVERIFY(!busy);
    QVERIFY2(busy.message.defaultText().contains(u"autre programme"_s),
             qPrintable(busy.message.defaultText()));
    QVERIFY(!ran);
    QCOMPARE(other->exec("COMMIT"), 0);
    QCOMPARE(saleCount(path), 2);

    // While the safety copy is written no other program can write; the copy holds the base
    // as it was replaced, the other program's connection then reads the new one.
    QString safety;
    // Inside the callback, the other connection's BEGIN IMMEDIATE must fail with SQLITE_BUSY; if
    // it succeeded it is rolled back and the replace fails. The safety copy written there holds
    // the old base's 2 sales, and afterwards the file holds the chosen file's 5.
    const DbStatus replaced = db.files().replaceFrom(chosen, [&] {
        const int refused = other->exec("BEGIN IMMEDIATE");
        if (refused == 0)
            other->exec("ROLLBACK");
        // The low byte of an extended SQLite result code is its primary code.
        if ((refused & 0xff) != 5 /* SQLITE_BUSY */)
            return DbStatus::failure(u"l'autre programme a pu écrire"_s);
        const DbResult<QString> written =
            SafetyCopies(folder.path()).write(db, QDateTime::currentDateTime());
        safety = written.value;
        return written.status;
    });
    QVERIFY2(replaced, qPrintable(replaced.message.defaultText()));
    QCOMPARE(saleCount(safety), 2);
    QCOMPARE(saleCount(path), 5);
    QVERIFY(db.sales().addSale(makeSale({})));
    // The other connection, opened on the old base, now writes into the new one: 5 + 1 from db + 1
    // from here gives the 7 checked after both close.
    QCOMPARE(other->exec("INSERT INTO Ventes (NumVente) VALUES (100)"), 0);
    other.reset();
    db.close();
    QCOMPARE(saleCount(path), 7);

    // A failure before the copy changes nothing.
    const DbStatus stopped =
        db.files().replaceFrom(chosen, [] { return DbStatus::failure(u"arrêt"_s); });
    QCOMPARE(stopped.message.defaultText(), u"arrêt"_s);
    QCOMPARE(saleCount(path), 7);
}

// Inside the scope, the password changes on the open connection, which keeps working; afterwards
// the file holds 51 sales under the new password, and the default one is refused with a message
// about the password.
void TestDatabaseCopies::passwordChange()
{
    QTemporaryDir folder;
    makeBase(SalesDatabase::fileIn(folder.path()), 50);
    {
        SalesDatabase db(folder.path());
        QVERIFY(db.files().changePassword(u"nouveau sésame"_s));
        QCOMPARE(db.password(), u"nouveau sésame"_s);
        QVERIFY(db.sales().addSale(makeSale({}))); // the open connection goes on under the new key
    }
    QCOMPARE(saleCount(SalesDatabase::fileIn(folder.path()), u"nouveau sésame"_s), 51);
    SalesDatabase old(folder.path());
    const DbStatus refused = old.OpenSalesDatabase();
    QVERIFY(!refused);
    QVERIFY2(refused.message.defaultText().contains(u"mot de passe"_s),
             qPrintable(refused.message.defaultText()));
}

void TestDatabaseCopies::passwordChangeRefusedKeepsTheOldOne()
{
    QTemporaryDir folder;
    const QString path = SalesDatabase::fileIn(folder.path());
    makeBase(path, 50);
    SalesDatabase db(folder.path());
    db.setBusyTimeout(50);
    QVERIFY(db.OpenSalesDatabase());
    // Another program reads the file: the change cannot finish.
    int code = 0;
    QString detail;
    auto reader = SqlConnection::open(path, SalesDatabase::defaultPassword(), false, code, detail);
    QVERIFY(reader);
    // An open read transaction on the other connection keeps the change from finishing; the
    // refused change leaves db.password() at the default, the base usable and its file passing the
    // check.
    QCOMPARE(reader->exec("BEGIN; SELECT count(*) FROM Ventes;"), 0);
    const DbStatus refused = db.files().changePassword(u"nouveau"_s);
    QVERIFY(!refused);
    QCOMPARE(db.password(), SalesDatabase::defaultPassword());
    reader->exec("COMMIT");
    reader.reset();
    // The base goes on with the old password, whole.
    QVERIFY(db.sales().addSale(makeSale({})));
    db.close();
    QCOMPARE(saleCount(path), 51);
    QVERIFY(DatabaseCopies::checkSalesFile(path, SalesDatabase::defaultPassword()));
}

void TestDatabaseCopies::copyIsOneCommittedStateWhileAnotherProgramWrites_data()
{
    QTest::addColumn<bool>("writeAheadLog"); // the writer keeps the base under a log
    QTest::newRow("ordinary journal") << false;
    QTest::newRow("write-ahead log") << true;
}

// Another program adds sales ten at a time, in one change each, as fast as it can, while
// the base is copied again and again: every copy opens whole and holds a number of sales
// that some commit left, never a change half-written.
void TestDatabaseCopies::copyIsOneCommittedStateWhileAnotherProgramWrites()
{
    // The base starts at 3000 sales, a multiple of ten, and each commit of the writer adds exactly
    // ten, so a count that is not a multiple of ten would be a half-written change in the copy.
    QFETCH(bool, writeAheadLog);
    QTemporaryDir folder;
    const QString path = SalesDatabase::fileIn(folder.path());
    makeBase(path, 3000); // copied in several steps
    SalesDatabase db(folder.path());
    QVERIFY(db.OpenSalesDatabase());

    // Atomic because the writer thread and the test thread both use them.
    std::atomic<bool> stop = false;
    std::atomic<int> commits = 0;
    std::thread writer([&] {
        int code = 0;
        QString detail;
        auto other =
            SqlConnection::open(path, SalesDatabase::defaultPassword(), false, code, detail);
        // If the writer cannot open, the thread ends, no commit is counted, and the check on
        // committedDuring fails.
        if (!other)
            return;
        other->setBusyTimeout(5000);
        if (writeAheadLog)
            other->exec("PRAGMA journal_mode = WAL");
        QByteArray change = "BEGIN IMMEDIATE;";
        for (int i = 0; i < 10; ++i)
            change += "INSERT INTO Ventes (NumVente) SELECT max(NumVente) + 1 FROM Ventes;";
        change += "COMMIT;";
        // A failed change, for instance after the busy timeout, is rolled back and tried again
        // until stop is set.
        while (!stop) {
            if (other->exec(change.constData()) == 0)
                ++commits;
            else
                other->exec("ROLLBACK");
        }
    });
    const auto stopWriter = [&] {
        stop = true;
        if (writer.joinable())
            writer.join();
    };
    // A failed check below ends the test with the writer stopped, not with an abort.
    const auto stopAtEnd = qScopeGuard(stopWriter);
    const QString copy = folder.filePath(u"copie.ven"_s);
    int committedDuring = 0;
    for (int i = 0; i < 15; ++i) {
        const int before = commits;
        const DbStatus copied = db.files().backupTo(copy);
        // Commits counted between the start and end of each backup; their sum must be positive for
        // the test to prove that writing overlapped copying.
        committedDuring += commits - before;
        QVERIFY2(copied, qPrintable(copied.message.defaultText()));
        const DbFileStatus whole = DatabaseCopies::checkSalesFile(copy, db.password());
        QVERIFY2(whole, qPrintable(whole.message.defaultText()));
        const int count = rowsOf(copy, {u"SELECT count(*) FROM Ventes"_s}).value(0).toInt();
        QCOMPARE(count % 10, 0);
        QVERIFY(count >= 3000);
    }
    stopWriter();
    QVERIFY2(committedDuring > 0, "the other program never wrote during a copy");
    // No "*.ven.*" file, hidden ones included, is left by the fifteen copies.
    QCOMPARE(QDir(folder.path()).entryList({u"*.ven.*"_s}, QDir::Files | QDir::Hidden),
             QStringList());
}

// A copy stopped by the seller, or one that the disk refuses half-way, leaves the target as
// it was, nothing beside it, and the base untouched.
void TestDatabaseCopies::stoppedOrFailedCopyLeavesEverythingAsItWas()
{
    QTemporaryDir folder;
    const QString path = SalesDatabase::fileIn(folder.path());
    makeBase(path, 3000);
    const QString target = folder.filePath(u"copie.ven"_s);
    writeFile(target, "ancien contenu");
    // The folder's listing with hidden files, so that any file left beside the target shows up as
    // a difference.
    const QStringList files = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
    const QByteArray base = fingerprint(path);
    SalesDatabase db(folder.path());

    Progress stopping;
    stopping.setCancellable(true);
    // Already cancelled when passed in, so backupTo must report Cancelled and leave the target's
    // old content in place.
    stopping.cancel();
    const DbStatus stopped = db.files().backupTo(target, &stopping);
    QCOMPARE(stopped.message.id(), DbMessage::Cancelled);
    QFile kept(target);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("ancien contenu"));
    kept.close();
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), files);

    // No file of this process may grow past 256 kB: the copy's writes fail half-way.
    struct rlimit limit;
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &limit), 0);
    const struct rlimit before = limit;
    limit.rlim_cur = 256 * 1024;
    // By POSIX, a write past RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process;
    // ignored, the write fails with an error instead, which backupTo must report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limit), 0);
    const DbStatus failed = db.files().backupTo(target);
    // Limit and handler restored at once, before any check, so a failed check cannot leave the
    // process limited.
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    QVERIFY(!failed);
    const QString message = failed.message.defaultText();
    QVERIFY2(message.contains(u"copie.ven"_s) && message.contains(u"a échoué"_s),
             qPrintable(message));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("ancien contenu"));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), files);
    db.close();
    // The base file is compared after close, byte for byte and by its 3000 sales.
    QCOMPARE(fingerprint(path), base);
    QCOMPARE(saleCount(path), 3000);
}

// Emptying the sales leaves a base that is the same in all but its sales: the same tables
// and indexes, the catalogue, the version, the password; the safety copy holds the sales.
void TestDatabaseCopies::emptyingKeepsCatalogueSchemaAndPassword()
{
    // A base under "le sien" with 40 sales, user_version 7 and a product type and product;
    // emptySales, with a safety copy written in its callback, must leave the schema, catalogue
    // rows, version and password as they were, with no sale, and the safety copy must hold all 40.
    QTemporaryDir folder;
    const QString path = SalesDatabase::fileIn(folder.path());
    makeBase(path, 40, u"le sien"_s);
    {
        int code = 0;
        QString detail;
        auto connection = SqlConnection::open(path, u"le sien"_s, false, code, detail);
        QVERIFY(connection);
        // Set through a connection of its own, closed at the end of the scope before SalesDatabase
        // opens the file.
        QCOMPARE(connection->exec("PRAGMA user_version = 7"), 0);
    }
    SalesDatabase db(folder.path(), u"le sien"_s);
    QVERIFY(db.catalogue().addType(u"Logiciel"_s));
    QVERIFY(db.catalogue().addProduct(u"Kadrun Pro"_s, 0x00ff00));
    // quote() makes NULL, empty text and numbers show differently, so a value that changed type
    // also counts as a change.
    const QStringList kept{
        u"SELECT type || '|' || name || '|' || tbl_name || '|' || ifnull(sql, '') "
        u"FROM sqlite_master ORDER BY name"_s,
        u"SELECT quote(NProd) || quote(Nom) || quote(CouleurLigne) || quote(Licence) || "
        u"quote(Version) FROM Produits"_s,
        u"SELECT quote(NTProd) || quote(Nom) FROM TypeProduit"_s, u"PRAGMA user_version"_s};
    // Read before emptying on a separate connection, to compare with the same queries after db
    // closes.
    const QStringList before = rowsOf(path, kept, u"le sien"_s);
    QString safety;
    const DbStatus emptied = db.files().emptySales([&] {
        const DbResult<QString> written =
            SafetyCopies(folder.path()).write(db, QDateTime::currentDateTime());
        safety = written.value;
        return written.status;
    });
    QVERIFY2(emptied, qPrintable(emptied.message.defaultText()));
    QCOMPARE(saleCount(safety, u"le sien"_s), 40);
    db.close();
    QCOMPARE(saleCount(path, u"le sien"_s), 0);
    QCOMPARE(rowsOf(path, kept, u"le sien"_s), before);
    QVERIFY(DatabaseCopies::checkSalesFile(path, u"le sien"_s));
    QCOMPARE(QDir(folder.path()).entryList({u"*.ven.*"_s}, QDir::Files | QDir::Hidden),
             QStringList());
}

QTEST_MAIN(TestDatabaseCopies)
#include "tst_DatabaseCopies.moc"

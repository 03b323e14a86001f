#include "SaleFixtures.h"

#include "DatabaseCopies.h"
#include "SafetyCopies.h"
#include "SalesDatabase.h"
#include "SqlConnection.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

using Code = DbFileStatus::Code;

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
    SalesDatabase db(path, password);
    QList<Sale> list;
    for (int i = 0; i < sales; ++i)
        list << makeSale({.date = u"20050101"_s, .reference = u"vente numéro %1"_s.arg(i)});
    QVERIFY(db.addSales(list));
}

int saleCount(const QString &path, const QString &password = SalesDatabase::defaultPassword())
{
    SalesDatabase db(path, password, SalesDatabase::Missing::Fail);
    int count = 0;
    if (!db.readAllSales([&](Sale &&) { ++count; }))
        return -1;
    return count;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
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
    void passwordChange();
    void passwordChangeRefusedKeepsTheOldOne();
};

void TestDatabaseCopies::checkTellsWhatAFileIs_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("code");
    QTest::newRow("sales base") << "good" << int(Code::Ok);
    QTest::newRow("missing") << "missing" << int(Code::Missing);
    QTest::newRow("empty file") << "empty" << int(Code::NotSalesBase);
    QTest::newRow("text") << "text" << int(Code::NotSalesBase);
    QTest::newRow("database without password") << "plain" << int(Code::NotSalesBase);
    QTest::newRow("another password") << "password" << int(Code::NotOpened);
    QTest::newRow("other tables") << "tables" << int(Code::NotSalesBase);
    QTest::newRow("damaged pages") << "damaged" << int(Code::Damaged);
}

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
        int openCode = 0;
        QString detail;
        auto other =
            SqlConnection::open(path, SalesDatabase::defaultPassword(), true, openCode, detail);
        QVERIFY(other);
        QCOMPARE(other->exec("CREATE TABLE Ventes (NumVente INTEGER, Nom TEXT)"), 0);
    } else if (kind == u"damaged") {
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
    QCOMPARE(checked.message.isEmpty(), code == int(Code::Ok));
    if (code != int(Code::Ok) && kind != u"missing")
        QVERIFY2(checked.message.contains(u"autre.ven"_s), qPrintable(checked.message));
    QCOMPARE(fingerprint(path), before); // the check writes nothing
    if (kind == u"password")
        QVERIFY(DatabaseCopies::checkSalesFile(path, u"autre mot de passe"_s));
}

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
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), 2); // nothing left beside
}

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
    QVERIFY2(nowhere.message.contains(u"absent"_s), qPrintable(nowhere.message));
    QVERIFY(QDir(folder.path()).mkdir(u"dossier.ven"_s));
    QVERIFY(QFile::copy(source, folder.filePath(u"dossier.ven/garde.ven"_s)));
    const DbFileStatus onFolder = DatabaseCopies::copyFile(source, SalesDatabase::defaultPassword(),
                                                           folder.filePath(u"dossier.ven"_s),
                                                           SalesDatabase::defaultPassword());
    QCOMPARE(onFolder.code, Code::WriteFailed);
    QVERIFY(QFile::exists(folder.filePath(u"dossier.ven/garde.ven"_s)));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{u"source.ven"_s});
    // A source that does not open is a failure of the source.
    const DbFileStatus wrongKey = DatabaseCopies::copyFile(
        source, u"faux"_s, folder.filePath(u"copie.ven"_s), SalesDatabase::defaultPassword());
    QCOMPARE(wrongKey.code, Code::NotOpened);
    QVERIFY(!QFile::exists(folder.filePath(u"copie.ven"_s)));
}

void TestDatabaseCopies::safetyCopiesKeepTheLastTen()
{
    QTemporaryDir folder;
    SalesDatabase db(folder.path());
    QVERIFY(db.addSale(makeSale({.reference = u"a"_s})));
    SafetyCopies copies(folder.path());
    QDir().mkpath(copies.folder());
    const QStringList others = {u"notes.txt"_s, u"Vente.ven"_s, u"Vente-ancienne.ven"_s,
                                u"Vente-20010101-000000.txt"_s};
    for (const QString &name : others)
        writeFile(QDir(copies.folder()).filePath(name), "garder");

    const QDateTime start(QDate(2026, 12, 31), QTime(23, 59, 58));
    QStringList written;
    for (int i = 0; i < 12; ++i) {
        // Two copies in each second, across a change of year.
        const DbResult<QString> copy = copies.write(db, start.addSecs(i / 2));
        QVERIFY2(copy, qPrintable(copy.status.message));
        written << copy.value;
    }
    QCOMPARE(QFileInfo(written[0]).fileName(), u"Vente-20261231-235958.ven"_s);
    QCOMPARE(QFileInfo(written[1]).fileName(), u"Vente-20261231-235958-2.ven"_s);
    QCOMPARE(QFileInfo(written[11]).fileName(), u"Vente-20270101-000003-2.ven"_s);
    QCOMPARE(copies.copies(), written.mid(2)); // the last ten, oldest first
    for (const QString &name : others)
        QVERIFY2(QFile::exists(QDir(copies.folder()).filePath(name)), qPrintable(name));
    QCOMPARE(saleCount(written.last()), 1);
    // The base is still the program's own, open and usable.
    QVERIFY(db.addSale(makeSale({.reference = u"b"_s})));
}

void TestDatabaseCopies::safetyCopyOfABaseThatDoesNotOpen()
{
    QTemporaryDir folder;
    makeBase(SalesDatabase::fileIn(folder.path()), 2, u"ancien"_s);
    SalesDatabase db(folder.path()); // the default password does not open it
    const DbResult<QString> copy =
        SafetyCopies(folder.path()).write(db, QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
    QVERIFY2(copy, qPrintable(copy.status.message));
    QCOMPARE(fingerprint(copy.value), fingerprint(db.filePath()));

    QTemporaryDir empty;
    SalesDatabase none(empty.filePath(u"Vente.ven"_s));
    const DbResult<QString> nothing =
        SafetyCopies(empty.path()).write(none, QDateTime::currentDateTime());
    QVERIFY(nothing);
    QVERIFY(nothing.value.isEmpty());
}

void TestDatabaseCopies::passwordChange()
{
    QTemporaryDir folder;
    makeBase(SalesDatabase::fileIn(folder.path()), 50);
    {
        SalesDatabase db(folder.path());
        QVERIFY(db.changePassword(u"nouveau sésame"_s));
        QCOMPARE(db.password(), u"nouveau sésame"_s);
        QVERIFY(db.addSale(makeSale({}))); // the open connection goes on under the new key
    }
    QCOMPARE(saleCount(SalesDatabase::fileIn(folder.path()), u"nouveau sésame"_s), 51);
    SalesDatabase old(folder.path());
    const DbStatus refused = old.OpenSalesDatabase();
    QVERIFY(!refused);
    QVERIFY2(refused.message.contains(u"mot de passe"_s), qPrintable(refused.message));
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
    QCOMPARE(reader->exec("BEGIN; SELECT count(*) FROM Ventes;"), 0);
    const DbStatus refused = db.changePassword(u"nouveau"_s);
    QVERIFY(!refused);
    QCOMPARE(db.password(), SalesDatabase::defaultPassword());
    reader->exec("COMMIT");
    reader.reset();
    // The base goes on with the old password, whole.
    QVERIFY(db.addSale(makeSale({})));
    db.close();
    QCOMPARE(saleCount(path), 51);
    QVERIFY(DatabaseCopies::checkSalesFile(path, SalesDatabase::defaultPassword()));
}

QTEST_MAIN(TestDatabaseCopies)
#include "tst_DatabaseCopies.moc"

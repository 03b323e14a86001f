/*
 * Drives the main window's NEW, OPEN and SAVE commands through MainWindowFixture. Each test opens
 * a window holding two sales, Martin and Durand, queues the answers the command will need (message
 * box buttons, file dialog paths and typed passwords), then triggers the command by name. The
 * checks then cover the base file's sales, the window's sale rows, the safety copies and the
 * messages shown. The answer queues must be empty afterwards, so every scripted answer was
 * consumed. SHA-256 fingerprints show whether the base file's bytes changed.
 */
#include "../mainwindow/tst_frmmain_fixture.h"

#include "CommandRegistry.h"
#include "SafetyCopies.h"
#include "cBugList.h"

#include <QCryptographicHash>
#include <QFile>

// "NEW", "OPEN" and "SAVE" picked in the main window, each path through their questions,
// file dialogs and failures.
class TestDatabaseFileCommands : public QObject
{
    Q_OBJECT
private slots:
    void newBase_data();
    void newBase();
    void openBase_data();
    void openBase();
    void saveBase_data();
    void saveBase();
};

namespace {

QByteArray fingerprint(const QString &path)
{
    // A file that cannot be read gives an empty array, so two missing files compare equal.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // QVERIFY inside a helper only returns from the helper.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A sales file of its own: its customers are named "Autre1", "Autre2"...
void makeOtherBase(const QString &path, const QString &password, int sales)
{
    // The sales have only a date and a name. The password decides which files the OPEN rows can
    // read without being asked.
    SalesDatabase db(path, password);
    QList<Sale> list;
    for (int i = 1; i <= sales; ++i) {
        Sale sale;
        sale[Sale::DateAchat] = QStringLiteral("20261201");
        sale[Sale::Nom] = QStringLiteral("Autre%1").arg(i);
        list << sale;
    }
    QVERIFY(db.addSales(list));
}

QStringList customers(const QString &path, const QString &password = SalesDatabase::defaultPassword())
{
    // An unreadable base gives "<illisible>", which matches no expected list of names.
    SalesDatabase db(path, password, SalesDatabase::Missing::Fail);
    QStringList names;
    if (!db.readAllSales([&](Sale &&sale) { names << sale[Sale::Nom]; }))
        names << QStringLiteral("<illisible>");
    return names;
}

// The fixture's window with two sales of its own ("Martin", "Durand").
FrmMain &openWithSales(MainWindowFixture &f)
{
    f.addSales({{"20261201", "1", "Martin"}, {"20261202", "0", "Durand"}});
    // The year is set to that of both sales, which saleRows then expects to find in the list.
    f.settings->setValue(Settings::YearText, QStringLiteral("2026"));
    return f.open();
}

int saleRows(FrmMain &w)
{
    int sales = 0;
    // Rows run from 1 to rowCount inclusive, and only sale rows are counted, not headings.
    for (int row = 1; row <= w.salesList().rowCount(); ++row)
        sales += w.salesList().isSaleRow(row);
    return sales;
}

const QStringList OwnSales = {QStringLiteral("Martin"), QStringLiteral("Durand")};

} // namespace

void TestDatabaseFileCommands::newBase_data()
{
    // The first button answers whether to copy first. The second decides whether emptying goes on.
    // A third closes the message naming the safety copy when the base is emptied.
    QTest::addColumn<QStringList>("answers");  // the message boxes' buttons, in order
    QTest::addColumn<QString>("target");       // the copy's file: "" none, "absent/..." a missing folder
    QTest::addColumn<bool>("emptied");
    QTest::addColumn<bool>("copied");
    QTest::newRow("no copy, go on") << QStringList{"Non", "OK", "OK"} << "" << true << false;
    QTest::newRow("copy, stop") << QStringList{"OK", "Non"} << "copie.ven" << false << true;
    QTest::newRow("copy without extension, go on") << QStringList{"OK", "OK", "OK"} << "copie" << true << true;
    // The copy is accepted but the file dialog returns an empty path: no copy is made and emptying
    // still goes on.
    QTest::newRow("dialog closed, go on") << QStringList{"OK", "OK", "OK"} << "" << true << false;
    QTest::newRow("no copy, stop") << QStringList{"Non", "Non"} << "" << false << false;
    // The copy asked for cannot be written: said, and nothing is emptied.
    QTest::newRow("copy fails") << QStringList{"OK", "OK"} << "absent/copie.ven" << false << false;
}

void TestDatabaseFileCommands::newBase()
{
    QFETCH(QStringList, answers);
    QFETCH(QString, target);
    QFETCH(bool, emptied);
    QFETCH(bool, copied);
    MainWindowFixture f;
    FrmMain &w = openWithSales(f);
    QDir().mkpath(f.home + QStringLiteral("/copies"));
    QStringList shown;
    for (const QString &button : answers)
        f.answer(qPrintable(button), &shown);
    const QString targetPath = target.isEmpty() ? QString() : f.home + QStringLiteral("/copies/") + target;
    // A file dialog answer is queued only when the copy was accepted.
    if (answers.first() == QLatin1String("OK"))
        f.interaction.fileAnswers.push_back(targetPath);
    w.commands().item(QStringLiteral("NEW"))->trigger();

    // Every queued button was used, so no question was skipped or added.
    QCOMPARE(f.interaction.modalAnswers.size(), size_t(0));
    QCOMPARE(shown[0], f.ctx.phrases.MessagePhrases[1]);
    // ".ven" is added when missing: "copie" becomes "copie.ven". With no target the path is just
    // ".ven", which does not exist.
    const QString copyPath = targetPath.endsWith(QLatin1String(".ven")) ? targetPath : targetPath + QStringLiteral(".ven");
    QCOMPARE(QFile::exists(copyPath), copied);
    if (copied)
        QCOMPARE(customers(copyPath), OwnSales);
    QCOMPARE(customers(f.database->filePath()), emptied ? QStringList() : OwnSales);
    QCOMPARE(saleRows(w), emptied ? 0 : 2);
    const QStringList safety = SafetyCopies(f.home).copies();
    // A safety copy is made only when the base is emptied.
    QCOMPARE(safety.size(), emptied ? 1 : 0);
    if (emptied) {
        // The last message names the safety copy, which holds the sales emptied.
        QCOMPARE(shown.last(), f.ctx.phrases.MessagePhrases[Messages::SalesEmptied].arg(safety[0]));
        QCOMPARE(customers(safety[0]), OwnSales);
        // Products and types stay.
        QVERIFY(f.database->product(1).value);
    }
    if (target.startsWith(QLatin1String("absent")))
        QVERIFY2(shown.last().contains(QStringLiteral("absent")), qPrintable(shown.last()));
}

void TestDatabaseFileCommands::openBase_data()
{
    // "<cancel>" in the typed column stands for closing the password prompt.
    QTest::addColumn<QString>("file");      // what the dialog gives
    QTest::addColumn<QStringList>("typed"); // passwords typed when asked
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<QString>("told");      // a part of the message shown, or "" for none
    QTest::newRow("sales file") << "autre.ven" << QStringList() << true << "";
    QTest::newRow("another password, typed") << "secret.ven" << QStringList{"le sien"} << true << "";
    QTest::newRow("another password, cancelled") << "secret.ven" << QStringList{"<cancel>"} << false << "";
    QTest::newRow("another password, wrong") << "secret.ven" << QStringList{"faux"} << false << "ne s'ouvre pas";
    QTest::newRow("damaged") << "abime.ven" << QStringList() << false << "endommagé";
    QTest::newRow("text") << "texte.ven" << QStringList() << false << "n'est pas une base de ventes";
    QTest::newRow("missing") << "absent.ven" << QStringList() << false << "n'existe pas";
    QTest::newRow("dialog closed") << "" << QStringList() << false << "";
    // "VENTE.VEN" names a file in the home folder. The row expects it to be refused with no
    // message, leaving the base as it was.
    QTest::newRow("the base itself, other case") << "VENTE.VEN" << QStringList() << false << "";
}

void TestDatabaseFileCommands::openBase()
{
    QFETCH(QString, file);
    QFETCH(QStringList, typed);
    QFETCH(bool, replaced);
    QFETCH(QString, told);
    MainWindowFixture f;
    FrmMain &w = openWithSales(f);
    const QString others = f.home + QStringLiteral("/autres");
    QDir().mkpath(others);
    makeOtherBase(others + QStringLiteral("/autre.ven"), SalesDatabase::defaultPassword(), 3);
    makeOtherBase(others + QStringLiteral("/secret.ven"), QStringLiteral("le sien"), 3);
    // With 300 sales the file spans many 4096-byte blocks past 8192.
    makeOtherBase(others + QStringLiteral("/abime.ven"), SalesDatabase::defaultPassword(), 300);
    {
        QFile damaged(others + QStringLiteral("/abime.ven"));
        QVERIFY(damaged.open(QIODevice::ReadWrite));
        // From offset 8192 on, 32 bytes are overwritten 100 bytes into each 4096-byte block. The
        // first 8192 bytes are left intact.
        for (qint64 offset = 8192; offset < damaged.size(); offset += 4096) {
            damaged.seek(offset + 100);
            damaged.write(QByteArray(32, '\x5a'));
        }
    }
    // Plain text under the ".ven" extension.
    writeFile(others + QStringLiteral("/texte.ven"), "Ceci n'est pas une base.\r\n");

    const QString chosen = file.isEmpty() ? QString()
                           : file == QLatin1String("VENTE.VEN") ? QString(f.home + QStringLiteral("/VENTE.VEN"))
                                                                : QString(others + QLatin1Char('/') + file);
    f.interaction.fileAnswers.push_back(chosen);
    for (const QString &password : typed)
        f.interaction.passwordAnswers.push_back(password == QLatin1String("<cancel>") ? std::nullopt
                                                                                      : std::optional<QString>(password));
    QStringList shown;
    // OK is queued only when a message is expected. A leftover answer would fail the empty-queue
    // check below.
    if (!told.isEmpty())
        f.answer("OK", &shown);
    const QByteArray before = fingerprint(f.database->filePath());
    w.commands().item(QStringLiteral("OPEN"))->trigger();

    QCOMPARE(f.interaction.modalAnswers.size(), size_t(0));
    QCOMPARE(f.interaction.passwordAnswers.size(), size_t(0));
    if (!told.isEmpty()) {
        QVERIFY2(shown.value(0).contains(told), qPrintable(shown.value(0)));
        // Each refusal also says the base was not modified.
        QVERIFY2(shown.value(0).contains(QStringLiteral("n'a pas été modifiée")), qPrintable(shown.value(0)));
    }
    if (replaced) {
        // The base now holds the other file's sales, under the program's own password.
        QCOMPARE(customers(f.database->filePath()), (QStringList{"Autre1", "Autre2", "Autre3"}));
        QCOMPARE(saleRows(w), 3);
        // Replacing keeps the old sales in exactly one safety copy.
        const QStringList safety = SafetyCopies(f.home).copies();
        QCOMPARE(safety.size(), 1);
        QCOMPARE(customers(safety[0]), OwnSales);
    } else {
        // On any refusal the base file's bytes are unchanged.
        QCOMPARE(fingerprint(f.database->filePath()), before);
        QCOMPARE(saleRows(w), 2);
        QCOMPARE(SafetyCopies(f.home).copies().size(), 0);
    }
    // Whichever way the command ended, the base still accepts a new sale.
    QVERIFY(f.database->addSale(Sale{})); // the program's base is usable either way
}

void TestDatabaseFileCommands::saveBase_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QString>("told");
    QTest::newRow("new file") << "copie.ven" << true << "Opération terminée !";
    QTest::newRow("over a file") << "existe.ven" << true << "Opération terminée !";
    QTest::newRow("dialog closed") << "" << false << "";
    QTest::newRow("missing folder") << "absent/copie.ven" << false << "absent";
    QTest::newRow("the base itself") << "<base>" << false << "ne peut pas remplacer la base";
}

void TestDatabaseFileCommands::saveBase()
{
    QFETCH(QString, target);
    QFETCH(bool, written);
    QFETCH(QString, told);
    MainWindowFixture f;
    FrmMain &w = openWithSales(f);
    const QString folder = f.home + QStringLiteral("/copies");
    QDir().mkpath(folder);
    writeFile(folder + QStringLiteral("/existe.ven"), "ancien contenu");
    // "<base>" stands for the base's own file path.
    const QString path = target.isEmpty()            ? QString()
                         : target == QLatin1String("<base>") ? f.database->filePath()
                                                           : QString(folder + QLatin1Char('/') + target);
    f.interaction.fileAnswers.push_back(path);
    QStringList shown;
    if (!told.isEmpty())
        f.answer("OK", &shown);
    const QByteArray before = fingerprint(f.database->filePath());
    w.commands().item(QStringLiteral("SAVE"))->trigger();

    QCOMPARE(f.interaction.modalAnswers.size(), size_t(0));
    if (!told.isEmpty())
        QVERIFY2(shown.value(0).contains(told), qPrintable(shown.value(0)));
    if (written)
        QCOMPARE(customers(path), OwnSales);
    else if (!path.isEmpty() && target != QLatin1String("<base>"))
        QVERIFY(!QFile::exists(path));
    // SAVE only writes a copy, never the base itself.
    QCOMPARE(fingerprint(f.database->filePath()), before);
    // "existe.ven" is always there. A new "copie.ven" makes two files, while writing over
    // "existe.ven" leaves one.
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(), written && target == QLatin1String("copie.ven") ? 2 : 1);
}

QTEST_MAIN(TestDatabaseFileCommands)
#include "tst_databasefilecommands.moc"

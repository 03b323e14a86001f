/*
 * Drives the main window's NEW, OPEN and SAVE commands through the fixture, with every answer
 * queued before the command runs. Message box buttons are queued with f.answer(); file and
 * password answers go on f.interaction's queues. Each test opens a window holding two sales of its
 * own and triggers one command. It then checks that every queued answer was used, what messages
 * were shown, whose customers each file holds, how many sale rows the grid shows, and how many
 * safety copies exist. Byte hashes of the base prove that it was left untouched.
 */
#include "../mainwindow/tst_frmmain_fixture.h"

#include "CommandRegistry.h"
#include "ProgressWindow.h"
#include "SafetyCopies.h"
#include "SqlConnection.h"
#include "cBugList.h"

#include <QCryptographicHash>
#include <QFile>
#include <QThread>
#include <QTimer>

using namespace Qt::StringLiterals;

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
    void screenshots();
};

namespace {

QByteArray fingerprint(const QString &path)
{
    // A file that cannot be opened gives an empty array, which never equals a real hash.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A failed QVERIFY here returns from this helper only; the test is still marked failed.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A sales file of its own: its customers are named "Autre1", "Autre2"...
void makeOtherBase(const QString &path, const QString &password, int sales)
{
    SalesDatabase db(path, password);
    QList<Sale> list;
    for (int i = 1; i <= sales; ++i) {
        Sale sale;
        sale[Sale::DateAchat] = u"20261201"_s;
        sale[Sale::Nom] = u"Autre%1"_s.arg(i);
        list << sale;
    }
    QVERIFY(db.sales().addSales(list));
}

QStringList customers(const QString &path,
                      const QString &password = SalesDatabase::defaultPassword())
{
    SalesDatabase db(path, password, SalesDatabase::Missing::Fail);
    QStringList names;
    // A read failure becomes the single name "<illisible>", so comparing with the expected names
    // fails visibly rather than matching an empty list.
    if (!db.sales().readAllSales([&](Sale &&sale) { names << sale[Sale::Nom]; }))
        names << u"<illisible>"_s;
    return names;
}

// The fixture's window with two sales of its own ("Martin", "Durand").
FrmMain &openWithSales(MainWindowFixture &f)
{
    f.addSales({{u"20261201"_s, u"1"_s, u"Martin"_s}, {u"20261202"_s, u"0"_s, u"Durand"_s}});
    f.settings->storeText(Settings::YearText, u"2026"_s);
    return f.open();
}

int saleRows(FrmMain &w)
{
    int sales = 0;
    // The grid's rows are counted from 1 to rowCount() inclusive. Only rows that isSaleRow()
    // accepts are counted.
    for (int row = 1; row <= w.salesList().rowCount(); ++row)
        sales += w.salesList().isSaleRow(row);
    return sales;
}

const QStringList OwnSales = {u"Martin"_s, u"Durand"_s};

} // namespace

void TestDatabaseFileCommands::newBase_data()
{
    QTest::addColumn<QStringList>("answers"); // the message boxes' buttons, in order
    QTest::addColumn<QString>("target"); // the copy's file: "" none, "absent/..." a missing folder
    QTest::addColumn<bool>("emptied");
    QTest::addColumn<bool>("copied");
    // Answers are used in order. The first says whether to make a copy first ("OK" leads to a file
    // dialog), the second whether to go on emptying, and the third closes the closing message.
    QTest::newRow("no copy, go on")
        << QStringList{u"Non"_s, u"OK"_s, u"OK"_s} << u""_s << true << false;
    QTest::newRow("copy, stop") << QStringList{u"OK"_s, u"Non"_s} << u"copie.ven"_s << false
                                << true;
    QTest::newRow("copy without extension, go on")
        << QStringList{u"OK"_s, u"OK"_s, u"OK"_s} << u"copie"_s << true << true;
    QTest::newRow("dialog closed, go on")
        << QStringList{u"OK"_s, u"OK"_s, u"OK"_s} << u""_s << true << false;
    QTest::newRow("no copy, stop") << QStringList{u"Non"_s, u"Non"_s} << u""_s << false << false;
    // The copy asked for cannot be written: said, and nothing is emptied.
    QTest::newRow("copy fails") << QStringList{u"OK"_s, u"OK"_s} << u"absent/copie.ven"_s << false
                                << false;
}

void TestDatabaseFileCommands::newBase()
{
    QFETCH(QStringList, answers);
    QFETCH(QString, target);
    QFETCH(bool, emptied);
    QFETCH(bool, copied);
    MainWindowFixture f;
    FrmMain &w = openWithSales(f);
    QDir().mkpath(f.home + u"/copies"_s);
    QStringList shown;
    for (const QString &button : answers)
        f.answer(qPrintable(button), &shown);
    // An empty target stands for a file dialog that was closed.
    const QString targetPath = target.isEmpty() ? QString() : f.home + u"/copies/"_s + target;
    // A file dialog answer is queued only when the first answer asks for a copy.
    if (answers.first() == u"OK"_s)
        f.interaction.fileAnswers.push_back(targetPath);
    w.commands().item(u"NEW"_s)->trigger();

    // Every queued button must be used, so a question too many or too few fails the row.
    QCOMPARE(f.interaction.modalAnswers.size(), size_t(0));
    QCOMPARE(shown[0], f.ctx.phrases.MessagePhrases[1]);
    // The copy is expected to get ".ven" added: "copie" becomes "copie.ven". An empty target gives
    // ".ven", which never exists, and that agrees with copied being false.
    const QString copyPath = targetPath.endsWith(u".ven"_s) ? targetPath : targetPath + u".ven"_s;
    QCOMPARE(QFile::exists(copyPath), copied);
    if (copied)
        QCOMPARE(customers(copyPath), OwnSales);
    QCOMPARE(customers(f.database->filePath()), emptied ? QStringList() : OwnSales);
    QCOMPARE(saleRows(w), emptied ? 0 : 2);
    const QStringList safety = SafetyCopies(f.home).copies();
    // Emptying leaves exactly one safety copy; a run that stops leaves none.
    QCOMPARE(safety.size(), emptied ? 1 : 0);
    if (emptied) {
        // The last message names the safety copy, which holds the sales emptied.
        QCOMPARE(shown.last(), f.ctx.phrases.MessagePhrases[Messages::SalesEmptied].arg(safety[0]));
        QCOMPARE(customers(safety[0]), OwnSales);
        // Products and types stay.
        QVERIFY(f.database->catalogue().product(1).value);
    }
    if (target.startsWith(u"absent"_s))
        QVERIFY2(shown.last().contains(u"absent"_s), qPrintable(shown.last()));
}

void TestDatabaseFileCommands::openBase_data()
{
    QTest::addColumn<QString>("file");      // what the dialog gives
    QTest::addColumn<QStringList>("typed"); // passwords typed when asked
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<QString>("told"); // a part of the message shown, or "" for none
    QTest::newRow("sales file") << "autre.ven" << QStringList() << true << "";
    QTest::newRow("another password, typed")
        << u"secret.ven"_s << QStringList{u"le sien"_s} << true << u""_s;
    QTest::newRow("another password, cancelled")
        << u"secret.ven"_s << QStringList{u"<cancel>"_s} << false << u""_s;
    QTest::newRow("another password, wrong")
        << u"secret.ven"_s << QStringList{u"faux"_s} << false << u"ne s'ouvre pas"_s;
    QTest::newRow("damaged") << "abime.ven" << QStringList() << false << "endommagé";
    QTest::newRow("sales file with a trigger")
        << "piege.ven" << QStringList() << false << "un déclencheur (Piege)";
    QTest::newRow("text") << "texte.ven" << QStringList() << false
                          << "n'est pas une base de ventes";
    QTest::newRow("missing") << "absent.ven" << QStringList() << false << "n'existe pas";
    // An empty name stands for a closed dialog, so nothing is told and nothing changes.
    QTest::newRow("dialog closed") << "" << QStringList() << false << "";
    // The program's own base, named in another case, is refused without any message.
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
    const QString others = f.home + u"/autres"_s;
    QDir().mkpath(others);
    makeOtherBase(others + u"/autre.ven"_s, SalesDatabase::defaultPassword(), 3);
    makeOtherBase(others + u"/secret.ven"_s, u"le sien"_s, 3);
    // 300 sales make the file long enough for the loop below to overwrite many blocks.
    makeOtherBase(others + u"/abime.ven"_s, SalesDatabase::defaultPassword(), 300);
    {
        QFile damaged(others + u"/abime.ven"_s);
        QVERIFY(damaged.open(QIODevice::ReadWrite));
        // A fixed byte pattern is written 100 bytes into each 4096-byte block past the first 8192
        // bytes, leaving the header alone.
        for (qint64 offset = 8192; offset < damaged.size(); offset += 4096) {
            damaged.seek(offset + 100);
            damaged.write(QByteArray(32, '\x5a'));
        }
    }
    writeFile(others + u"/texte.ven"_s, "Ceci n'est pas une base.\r\n");
    makeOtherBase(others + u"/piege.ven"_s, SalesDatabase::defaultPassword(), 1);
    {
        int code = 0;
        QString detail;
        auto trap = SqlConnection::open(others + u"/piege.ven"_s, SalesDatabase::defaultPassword(),
                                        false, code, detail);
        QVERIFY(trap);
        // The trigger would delete every sale on insert. Opening must refuse such a file and name
        // the trigger in its message.
        QCOMPARE(trap->exec("CREATE TRIGGER Piege AFTER INSERT ON Ventes BEGIN DELETE FROM Ventes; "
                            "END"),
                 0);
    }
    // Left beside the base by a copy cut short: gone before the next copy.
    const QString stale = f.home + u"/Vente.ven.Q1w2E3"_s;
    // This leftover file must be gone after the command whatever its outcome, as checked at the
    // end of the test.
    writeFile(stale, "reste");

    // "VENTE.VEN" points at the home folder under an upper-case name. Any other name is taken from
    // the folder of other files.
    const QString chosen = file.isEmpty()           ? QString()
                           : file == u"VENTE.VEN"_s ? QString(f.home + u"/VENTE.VEN"_s)
                                                    : QString(others + u'/' + file);
    f.interaction.fileAnswers.push_back(chosen);
    for (const QString &password : typed)
        f.interaction.passwordAnswers.push_back(
            password == u"<cancel>"_s ? std::nullopt : std::optional<QString>(password));
    QStringList shown;
    // An "OK" is queued only when a message is expected. Because the queue must be empty
    // afterwards, a row with no message also asserts that no box was shown.
    if (!told.isEmpty())
        f.answer("OK", &shown);
    const QByteArray before = fingerprint(f.database->filePath());
    w.commands().item(u"OPEN"_s)->trigger();

    QCOMPARE(f.interaction.modalAnswers.size(), size_t(0));
    // Each typed password must be asked for; an extra prompt or a missing one fails the row.
    QCOMPARE(f.interaction.passwordAnswers.size(), size_t(0));
    if (!told.isEmpty()) {
        QVERIFY2(shown.value(0).contains(told), qPrintable(shown.value(0)));
        // Each failure message also says that the base was not modified.
        QVERIFY2(shown.value(0).contains(u"n'a pas été modifiée"_s), qPrintable(shown.value(0)));
    }
    if (replaced) {
        // The base now holds the other file's sales, under the program's own password.
        QCOMPARE(customers(f.database->filePath()),
                 (QStringList{u"Autre1"_s, u"Autre2"_s, u"Autre3"_s}));
        QCOMPARE(saleRows(w), 3);
        const QStringList safety = SafetyCopies(f.home).copies();
        QCOMPARE(safety.size(), 1);
        QCOMPARE(customers(safety[0]), OwnSales);
    } else {
        // On refusal the base stays byte for byte as it was, and no safety copy is made.
        QCOMPARE(fingerprint(f.database->filePath()), before);
        QCOMPARE(saleRows(w), 2);
        QCOMPARE(SafetyCopies(f.home).copies().size(), 0);
    }
    // A sale can still be added after either branch.
    QVERIFY(f.database->sales().addSale(Sale{})); // the program's base is usable either way
    QVERIFY(!QFile::exists(stale));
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
    const QString folder = f.home + u"/copies"_s;
    QDir().mkpath(folder);
    // An existing file, to be written over by the "over a file" row.
    writeFile(folder + u"/existe.ven"_s, "ancien contenu");
    const QString path = target.isEmpty()        ? QString()
                         : target == u"<base>"_s ? f.database->filePath()
                                                 : QString(folder + u'/' + target);
    f.interaction.fileAnswers.push_back(path);
    QStringList shown;
    if (!told.isEmpty())
        f.answer("OK", &shown);
    const QByteArray before = fingerprint(f.database->filePath());
    w.commands().item(u"SAVE"_s)->trigger();

    QCOMPARE(f.interaction.modalAnswers.size(), size_t(0));
    if (!told.isEmpty())
        QVERIFY2(shown.value(0).contains(told), qPrintable(shown.value(0)));
    if (written)
        QCOMPARE(customers(path), OwnSales);
    else if (!path.isEmpty() && target != u"<base>"_s)
        QVERIFY(!QFile::exists(path));
    // A save never rewrites the base itself, whether or not the copy succeeds.
    QCOMPARE(fingerprint(f.database->filePath()), before);
    // The folder starts with existe.ven. Only a new copie.ven makes two files; writing over
    // existe.ven, or a failed save, leaves one.
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(),
             written && target == u"copie.ven"_s ? 2 : 1);
}

// tests/screenshots/products.sh runs this under Xvfb: the progress window of a copy, as the
// main window dresses it, half-way.
void TestDatabaseFileCommands::screenshots()
{
    const QString folder = qEnvironmentVariable("KADRUN_SCREENSHOT_DIR");
    if (folder.isEmpty())
        QSKIP("pictures only on demand (tests/screenshots/products.sh)");
    MainWindowFixture f;
    FrmMain &w = openWithSales(f);
    const QString target = f.home + u"/Documents/Sauvegardes de fin d'année/ventes-2026.ven"_s;
    bool pictured = false;
    // After 800 ms the timer finds the progress window by its object name, grabs its picture and
    // clicks its Cancel button. That click is the only thing that ends the job below.
    QTimer::singleShot(800, this, [&] {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->isVisible() &&
                window->objectName() == QLatin1String(ProgressWindow::WindowName)) {
                pictured = window->grab().save(folder + u"/progress.png"_s);
                QTest::mouseClick(
                    window->findChild<QWidget *>(QLatin1String(ProgressWindow::CancelName)),
                    Qt::LeftButton);
            }
        }
    });
    const bool stopped =
        ProgressWindow(f.ctx, &w, ApplicationTitle.trimmed()).run([&](Progress &progress) {
            progress.setSentence(f.ctx.phrases.MessagePhrases[Messages::ProgressSavingBase].arg(
                QDir::toNativeSeparators(target)));
            progress.setFraction(0.4);
            progress.setCancellable(true);
            // The job polls for cancellation every 20 ms and then reports success.
            while (!progress.cancelled())
                QThread::msleep(20);
            return true;
        });
    // Both the run's result and the saved picture must be true.
    QVERIFY(stopped && pictured);
}

QTEST_MAIN(TestDatabaseFileCommands)
#include "tst_databasefilecommands.moc"

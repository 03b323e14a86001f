#include "../mainwindow/tst_frmmain_fixture.h"

#include "DatabaseCopies.h"
#include "DatabasePassword.h"
#include "DatabaseUnlock.h"
#include "DesktopInteraction.h"
#include "FrmMotDePasse.h"
#include "SafetyCopies.h"
#include "SecretStore.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

using namespace Qt::StringLiterals;

// The database password: its window, and the question at start. Run twice by CTest: with a
// keyring in a private D-Bus session (KADRUN_EXPECT_KEYRING=1), and with a session bus that
// leads nowhere.
class TestFrmMotDePasse : public QObject
{
    Q_OBJECT
private slots:
    void refusals_data();
    void refusals();
    void changeOfABaseOnTheBuiltInPassword();
    void pendingPasswordOpensTheBase();
    void questionAtStart_data();
    void questionAtStart();
    void screenshots();

private:
    static bool keyring() { return qEnvironmentVariableIntValue("KADRUN_EXPECT_KEYRING") == 1; }
};

void TestFrmMotDePasse::refusals_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("confirmed");
    QTest::addColumn<int>("message");
    QTest::newRow("wrong current password") << "faux"
                                            << "neuf"
                                            << "neuf" << Messages::CurrentPasswordWrong;
    QTest::newRow("the built-in password as current") << SalesDatabase::defaultPassword() << "neuf"
                                                      << "neuf" << Messages::CurrentPasswordWrong;
    QTest::newRow("empty new password") << "à moi"
                                        << ""
                                        << "" << Messages::PasswordEmpty;
    QTest::newRow("confirmation differs") << "à moi"
                                          << "neuf"
                                          << "neuf " << Messages::PasswordsDiffer;
}

// A base protected by a password of its own: the current one is asked.
void TestFrmMotDePasse::refusals()
{
    QFETCH(QString, current);
    QFETCH(QString, typed);
    QFETCH(QString, confirmed);
    QFETCH(int, message);
    MainWindowFixture f;
    SalesDatabase db(f.home, u"à moi"_s);
    QVERIFY(db.catalogue().addType(u"Logiciel"_s));
    SecretStore store(u"Kadrun-test-refusals"_s);
    FrmMotDePasse window(f.ctx, db, store, *f.settings);
    QVERIFY(window.current()->isVisibleTo(&window));
    QVERIFY(!window.notProtectedNote());
    window.current()->setText(current);
    window.newPassword()->setText(typed);
    window.confirmation()->setText(confirmed);
    QStringList shown;
    f.answer("OK", &shown);
    QVERIFY(!window.Valider());
    QCOMPARE(shown, QStringList{f.ctx.phrases.MessagePhrases[size_t(message)]});
    db.close();
    SalesDatabase again(f.home, u"à moi"_s);
    QVERIFY(again.OpenSalesDatabase());
    QVERIFY(!store.read(DatabasePassword::keyFor(db.filePath())));
    QVERIFY(!store.read(DatabasePassword::pendingKeyFor(db.filePath())));
}

// The built-in password is public: not asked. The change keeps the new password in the
// keyring (pending, then kept) and gives it to the safety copies; a copy that cannot take
// it is named.
void TestFrmMotDePasse::changeOfABaseOnTheBuiltInPassword()
{
    MainWindowFixture f;
    SalesDatabase db(f.home);
    QVERIFY(db.catalogue().addType(u"Logiciel"_s));
    SafetyCopies copies(f.home);
    const DbResult<QString> copy = copies.write(db, QDateTime(QDate(2026, 3, 1), QTime(8, 0)));
    QVERIFY(copy);
    const QString foreign = QDir(copies.folder()).filePath(u"Vente-20260302-080000.ven"_s);
    {
        SalesDatabase older(foreign, u"bien plus ancien"_s);
        QVERIFY(older.catalogue().addType(u"Autre"_s));
    }
    SecretStore store(u"Kadrun-test-change"_s);
    const QString key = DatabasePassword::keyFor(db.filePath());
    store.remove(key);
    FrmMotDePasse window(f.ctx, db, store, *f.settings);
    window.show();
    QVERIFY(!window.current()->isVisible());
    QVERIFY(window.notProtectedNote() && window.notProtectedNote()->isVisible());
    QCOMPARE(window.notProtectedNote()->text(), f.ctx.phrases.newLabel(Labels::BaseNotProtected));
    QCOMPARE(window.focusWidget(), window.newPassword());
    window.newPassword()->setText(u"à moi seul"_s);
    window.confirmation()->setText(u"à moi seul"_s);
    QStringList shown;
    f.answer("OK", &shown);
    QTest::keyClick(window.confirmation(), Qt::Key_Return);
    db.close();

    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].startsWith(
                 f.ctx.phrases.MessagePhrases[keyring() ? Messages::PasswordChanged
                                                        : Messages::PasswordChangedNoKeyring]),
             qPrintable(shown[0]));
    // The copy under a password older still is named; the other took the new one.
    QVERIFY2(shown[0].contains(
                 f.ctx.phrases.MessagePhrases[Messages::CopiesKeepOldPassword].arg(QString())),
             qPrintable(shown[0]));
    QVERIFY2(shown[0].contains(QDir::toNativeSeparators(foreign)), qPrintable(shown[0]));
    QVERIFY2(!shown[0].contains(QFileInfo(copy.value).fileName()), qPrintable(shown[0]));
    QVERIFY(bool(DatabaseCopies::checkSalesFile(copy.value, u"à moi seul"_s)));
    QCOMPARE(window.result(), int(QDialog::Accepted));
    if (!keyring()) {
        // Changed all the same: the seller types it at the next start.
        QVERIFY(!SalesDatabase(f.home).OpenSalesDatabase());
        QVERIFY(SalesDatabase(f.home, u"à moi seul"_s).OpenSalesDatabase());
        store.remove(key);
        return;
    }
    // The start finds the new password kept in the keyring, none pending; the old one
    // opens the file no more.
    QCOMPARE(store.read(key), std::optional<QString>(u"à moi seul"_s));
    QVERIFY(!store.read(DatabasePassword::pendingKeyFor(db.filePath())));
    SalesDatabase reopened(f.home, DatabasePassword::current(store, *f.settings, db.filePath()));
    QCOMPARE(reopened.catalogue().types().value.size(), 1);
    QVERIFY(!SalesDatabase(f.home).OpenSalesDatabase());
    QCOMPARE(f.settings->storedText(Settings::DatabasePassword),
             SalesDatabase::defaultPassword()); // not in the INI file
    store.remove(key);
}

// The program stopped between the file's change and the keyring's promotion: the kept
// password is the old one, the pending one opens the file.
void TestFrmMotDePasse::pendingPasswordOpensTheBase()
{
    if (!keyring())
        QSKIP("the keyring run tells");
    MainWindowFixture f;
    {
        SalesDatabase db(f.home, u"nouveau"_s);
        QVERIFY(db.catalogue().addType(u"Logiciel"_s));
    }
    const QString path = SalesDatabase::fileIn(f.home);
    SecretStore store(u"Kadrun-test-pending"_s);
    QVERIFY(DatabasePassword::keep(store, path, u"ancien"_s));
    QVERIFY(DatabasePassword::beginChange(store, path, u"nouveau"_s));
    const QList<DatabasePassword::Candidate> candidates =
        DatabasePassword::candidates(store, *f.settings, path);
    QCOMPARE(candidates.size(), 3);
    QCOMPARE(candidates[1].source, DatabasePassword::Source::Pending);
    SalesDatabase db(f.home, QString(), SalesDatabase::Missing::Fail);
    const SalesDatabase::OpenOutcome opened =
        db.openWithFirstOf(DatabasePassword::passwords(candidates));
    QVERIFY2(opened.status, qPrintable(opened.status.message.defaultText()));
    QCOMPARE(opened.used, 1);
    store.remove(DatabasePassword::keyFor(path));
    DatabasePassword::abandonChange(store, path);
}

void TestFrmMotDePasse::questionAtStart_data()
{
    QTest::addColumn<QStringList>("typed"); // "<cancel>" cancels
    QTest::addColumn<bool>("keep");         // the answer to "keep it?"
    QTest::addColumn<bool>("opened");
    QTest::newRow("right at once, kept") << QStringList{u"secret"_s} << true << true;
    QTest::newRow("wrong, then right, not kept")
        << QStringList{u"faux"_s, u"secret"_s} << false << true;
    QTest::newRow("wrong, then cancelled")
        << QStringList{u"faux"_s, u"<cancel>"_s} << false << false;
}

void TestFrmMotDePasse::questionAtStart()
{
    QFETCH(QStringList, typed);
    QFETCH(bool, keep);
    QFETCH(bool, opened);
    MainWindowFixture f;
    {
        SalesDatabase db(f.home, u"secret"_s);
        QVERIFY(db.catalogue().addType(u"Logiciel"_s));
    }
    const QString path = SalesDatabase::fileIn(f.home);
    SecretStore store(u"Kadrun-test-start"_s);
    store.remove(DatabasePassword::keyFor(path));
    SalesDatabase db(f.home, SalesDatabase::defaultPassword());
    const SalesDatabase::OpenOutcome first = db.openWithFirstOf(
        DatabasePassword::passwords(DatabasePassword::candidates(store, *f.settings, path)));
    QVERIFY(first.wrongPassword);
    for (const QString &password : typed)
        f.interaction.passwordAnswers.push_back(
            password == u"<cancel>"_s ? std::nullopt : std::optional<QString>(password));
    QStringList shown;
    // Without a keyring nothing is offered: there is nowhere to keep it.
    if (opened && keyring())
        f.answer(keep ? "OK" : "Non", &shown);

    QCOMPARE(DatabaseUnlock::askUntilOpen(f.ctx, db, store, first), opened);
    QCOMPARE(f.interaction.passwordAnswers.size(), size_t(0));
    QCOMPARE(f.interaction.modalAnswers.size(), size_t(0));
    const QString file = DatabaseUnlock::unbreakablePath(path);
    QVERIFY(!file.contains(u"/t"_s)); // no line break may split the path
    QCOMPARE(f.interaction.passwordPrompts.value(0),
             f.ctx.phrases
                 .newLabel(keyring() ? Labels::StartPasswordPrompt : Labels::StartPasswordNoKeyring)
                 .arg(file));
    if (typed.size() > 1)
        QCOMPARE(f.interaction.passwordPrompts.value(1),
                 f.ctx.phrases.newLabel(Labels::StartPasswordWrong).arg(file));
    QCOMPARE(db.isOpen(), opened);
    if (!opened)
        return;
    QCOMPARE(db.catalogue().types().value.size(), 1);
    if (!keyring()) {
        QVERIFY(shown.isEmpty());
        return;
    }
    QCOMPARE(shown.value(0), f.ctx.phrases.MessagePhrases[Messages::KeepDatabasePassword]);
    // Kept: the next start opens the base without a question.
    const QStringList next =
        DatabasePassword::passwords(DatabasePassword::candidates(store, *f.settings, path));
    QCOMPARE(next.first() == u"secret"_s, keep);
    store.remove(DatabasePassword::keyFor(path));
}

// tests/screenshots/products.sh runs this under Xvfb.
void TestFrmMotDePasse::screenshots()
{
    const QString folder = qEnvironmentVariable("KADRUN_SCREENSHOT_DIR");
    if (folder.isEmpty())
        QSKIP("pictures only on demand (tests/screenshots/products.sh)");
    MainWindowFixture f;
    f.open(); // dresses the secondary windows
    SecretStore store(u"Kadrun-test-picture"_s);
    {
        // A base still on the built-in password, then one with a password of its own.
        FrmMotDePasse window(f.ctx, *f.database, store, *f.settings);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::qWait(200);
        QVERIFY(window.grab().save(folder + u"/databasepassword.png"_s));
    }
    SalesDatabase own(f.home + u"/autre.ven"_s, u"à moi"_s);
    QVERIFY(own.OpenSalesDatabase());
    {
        FrmMotDePasse window(f.ctx, own, store, *f.settings);
        window.current()->setText(u"secret"_s);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::qWait(200);
        QVERIFY(window.grab().save(folder + u"/databasepassword-protected.png"_s));
    }
    // The question at start, as the desktop asks it; cancelled once pictured.
    DesktopInteraction desktop;
    f.ctx.interaction = &desktop;
    SalesDatabase locked(f.home + u"/autre.ven"_s, u"faux"_s);
    const SalesDatabase::OpenOutcome first = locked.openWithFirstOf({u"faux"_s});
    bool pictured = false;
    QTimer::singleShot(500, this, [&] {
        QWidget *question = QApplication::activeModalWidget();
        if (question) {
            pictured = question->grab().save(folder + u"/startpassword.png"_s);
            question->close();
        }
    });
    QVERIFY(!DatabaseUnlock::askUntilOpen(f.ctx, locked, store, first));
    QVERIFY(pictured);
}

QTEST_MAIN(TestFrmMotDePasse)
#include "tst_frmmotdepasse.moc"

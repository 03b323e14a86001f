/*
 * Drives the database password dialog through its three fields and checks what it reports and
 * where the password ends up. refusals feeds it bad input and expects one matching message, a file
 * that still opens with the default password, and no keyring entry. changeKeptInTheKeyring makes a
 * valid change and branches on the environment: without a keyring it expects a NoKeyring refusal
 * and nothing changed; with one, the new password must be read back from the store, open the file
 * and lock out the default. Each test uses its own store name, so entries from one test never meet
 * another's.
 */
#include "../mainwindow/tst_frmmain_fixture.h"

#include "DatabasePassword.h"
#include "FrmMotDePasse.h"
#include "SecretStore.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

// The database password window, run twice by CTest: with a keyring in a private D-Bus
// session (KADRUN_EXPECT_KEYRING=1), and with a session bus that leads nowhere.
class TestFrmMotDePasse : public QObject
{
    Q_OBJECT
private slots:
    void refusals_data();
    void refusals();
    void changeKeptInTheKeyring();
    void screenshots();

private:
    // True only when the variable parses to exactly 1; an unset or non-numeric value reads as 0,
    // so such runs take the no-keyring branch.
    static bool keyring() { return qEnvironmentVariableIntValue("KADRUN_EXPECT_KEYRING") == 1; }
};

void TestFrmMotDePasse::refusals_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("confirmed");
    QTest::addColumn<int>("message");
    // Rows two and three give the right current password, so their refusal comes from the new
    // password or its confirmation; "neuf " differs from "neuf" only by a trailing blank.
    const QString good = SalesDatabase::defaultPassword();
    QTest::newRow("wrong current password") << "faux"
                                            << "neuf"
                                            << "neuf" << Messages::CurrentPasswordWrong;
    QTest::newRow("empty new password") << good << ""
                                        << "" << Messages::PasswordEmpty;
    QTest::newRow("confirmation differs") << good << "neuf"
                                          << "neuf " << Messages::PasswordsDiffer;
}

void TestFrmMotDePasse::refusals()
{
    QFETCH(QString, current);
    QFETCH(QString, typed);
    QFETCH(QString, confirmed);
    QFETCH(int, message);
    MainWindowFixture f;
    SalesDatabase db(f.home);
    QVERIFY(db.addType(u"Logiciel"_s));
    SecretStore store(u"Kadrun-test-refusals"_s);
    FrmMotDePasse window(f.ctx, db, store);
    window.current()->setText(current);
    window.newPassword()->setText(typed);
    window.confirmation()->setText(confirmed);
    QStringList shown;
    // Answers the next message box with OK and records its text in shown, so the refusal does not
    // block the test.
    f.answer("OK", &shown);
    // Valider returns false on a refusal; the comparison below then requires that exactly one
    // message was shown, the one the row names.
    QVERIFY(!window.Valider());
    QCOMPARE(shown, QStringList{f.ctx.phrases.MessagePhrases[size_t(message)]});
    db.close();
    // A fresh SalesDatabase given no password must still open the file, so the password was not
    // changed, and the store must hold nothing under this file's key.
    SalesDatabase again(f.home);
    QVERIFY(again.OpenSalesDatabase());
    QVERIFY(!store.read(DatabasePassword::keyFor(db.filePath())));
}

void TestFrmMotDePasse::changeKeptInTheKeyring()
{
    MainWindowFixture f;
    SalesDatabase db(f.home);
    QVERIFY(db.addType(u"Logiciel"_s));
    SecretStore store(u"Kadrun-test-change"_s);
    const QString key = DatabasePassword::keyFor(db.filePath());
    // Drops any entry left under this store name, so the check in the no-keyring branch starts
    // from an empty store.
    store.remove(key);
    FrmMotDePasse window(f.ctx, db, store);
    window.current()->setText(SalesDatabase::defaultPassword());
    window.newPassword()->setText(u"à moi seul"_s);
    window.confirmation()->setText(u"à moi seul"_s);
    QStringList shown;
    f.answer("OK", &shown);
    // Return in the confirmation field is what submits the change here; the checks below require
    // it to have shown one message and, with a keyring, accepted the dialog.
    QTest::keyClick(window.confirmation(), Qt::Key_Return);
    db.close();

    if (!keyring()) {
        // Nothing changes: the next start could not find the password.
        QCOMPARE(shown, QStringList{f.ctx.phrases.MessagePhrases[Messages::NoKeyring]});
        QVERIFY(SalesDatabase(f.home).OpenSalesDatabase());
        QCOMPARE(DatabasePassword::current(store, *f.settings, db.filePath()),
                 SalesDatabase::defaultPassword());
        return;
    }
    QCOMPARE(shown, QStringList{f.ctx.phrases.MessagePhrases[Messages::PasswordChanged]});
    QCOMPARE(window.result(), int(QDialog::Accepted));
    // The start finds the new password in the keyring; the old one opens the file no more.
    const QString password = DatabasePassword::current(store, *f.settings, db.filePath());
    QCOMPARE(password, u"à moi seul"_s);
    SalesDatabase reopened(f.home, password);
    QCOMPARE(reopened.types().value.size(), 1);
    // The default password must now fail to open the file.
    QVERIFY(!SalesDatabase(f.home).OpenSalesDatabase());
    QCOMPARE(f.settings->value(Settings::DatabasePassword),
             SalesDatabase::defaultPassword()); // not in the INI file
    // Removes the entry so a later run under the same store name starts without it.
    store.remove(key);
}

// tests/screenshots/products.sh runs this under Xvfb.
void TestFrmMotDePasse::screenshots()
{
    const QString folder = qEnvironmentVariable("KADRUN_SCREENSHOT_DIR");
    // Without KADRUN_SCREENSHOT_DIR the test is skipped, so ordinary runs take no picture.
    if (folder.isEmpty())
        QSKIP("pictures only on demand (tests/screenshots/products.sh)");
    MainWindowFixture f;
    f.open(); // dresses the secondary windows
    SecretStore store(u"Kadrun-test-picture"_s);
    FrmMotDePasse window(f.ctx, *f.database, store);
    window.current()->setText(u"secret"_s);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // A short wait after exposure lets the window finish painting before grab().
    QTest::qWait(200);
    QVERIFY(window.grab().save(folder + u"/databasepassword.png"_s));
}

QTEST_MAIN(TestFrmMotDePasse)
#include "tst_frmmotdepasse.moc"

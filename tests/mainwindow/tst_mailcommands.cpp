// The mail commands of the main window: reading the inbox the settings name, and the mail
// settings window with its tests against a real server.

#include "CommandDispatcher.h"
#include "CommandRegistry.h"
#include "DovecotServer.h"
#include "FrmMailSettings.h"
#include "FrmWorking.h"
#include "MailFixtures.h"
#include "MailSettings.h"
#include "SaleFieldGrid.h"
#include "cBugList.h"
#include "tst_frmmain_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

using namespace Qt::StringLiterals;

namespace {

QByteArray notification()
{
    return mailFixture(u"notification-fr.eml"_s);
}

// A Maildir under the scratch folder with these messages.
QString maildir(const QString &home, const QList<QByteArray> &messages)
{
    return writeMaildir(home + u"/Maildir"_s, messages);
}

} // namespace

class TestMailCommands : public QObject
{
    Q_OBJECT

    void useLocalMailbox(MainWindowFixture &f, const QString &path)
    {
        MailSettings mail;
        mail.localMailbox = path;
        mail.save(*f.settings);
    }

    // Opens the mail settings window and hands it to check.
    void withSettingsWindow(MainWindowFixture &f,
                            const std::function<void(FrmMailSettings &)> &check)
    {
        f.interaction.answerNext([&check](QDialog &dialog) {
            auto &window = static_cast<FrmMailSettings &>(dialog);
            check(window);
            return window.result();
        });
        f.window->dispatcher().OnCommand(*f.window->commands().item(u"PARAMMESSAGERIE"_s));
    }

private slots:
    // The command reads the inbox of the settings; a saved review refills the grid.
    void readsTheConfiguredInbox()
    {
        MainWindowFixture f;
        useLocalMailbox(f, maildir(f.home, {notification()}));
        FrmMain &w = f.open();
        f.interaction.answerNext([](QDialog &dialog) {
            auto &review = static_cast<FrmWorking &>(dialog);
            review.grid()->TypeProd()->setEditText(u"Logiciel"_s);
            QTest::mouseClick(review.okButton(), Qt::LeftButton);
            return review.result();
        });
        QStringList shown;
        f.answer("OK", &shown);
        w.dispatcher().OnCommand(*w.commands().item(u"RURODEDUS"_s));
        // The end of the reading says what it did.
        QCOMPARE(shown, QStringList{u"Lecture de la boîte terminée.\nVentes enregistrées : 1"_s});
        QCOMPARE(f.settings->storedText(Settings::OrderMailLayout), u"RURODEDUS"_s);
        int sales = 0;
        f.database->sales().readAllSales([&sales](Sale &&) { ++sales; });
        QCOMPARE(sales, 1);
        QVERIFY(w.isVisible());
    }

    // A mailbox that cannot be read: said once the reading is over.
    void failureIsTold()
    {
        MainWindowFixture f;
        useLocalMailbox(f, f.home + u"/gone"_s);
        FrmMain &w = f.open();
        QStringList shown;
        f.answer("OK", &shown);
        w.dispatcher().OnCommand(*w.commands().item(u"RURODEDFR"_s));
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].contains(u"gone"_s), qPrintable(shown[0]));
    }

    // What the window shows is what it saves; its "Tester" counts a local inbox.
    void settingsWindowSavesAndTests()
    {
        MainWindowFixture f;
        const QString path = maildir(f.home, {notification(), "Subject: x\r\n\r\ny\r\n"});
        f.open();
        QStringList shown;
        withSettingsWindow(f, [&](FrmMailSettings &window) {
            window.localChoice()->setChecked(true);
            window.localMailbox()->setEditText(path);
            window.skipStored()->setChecked(true);
            window.shopDomain()->setText(u" boutique.example "_s);
            window.smtpChoice()->setChecked(true);
            window.smtpHost()->setText(u"smtp.example.org"_s);
            window.smtpPort()->setValue(2525);
            window.smtpFrom()->setText(u"vendeur@example.org"_s);
            QVERIFY(!window.imapHost()->isEnabled());
            QVERIFY(window.smtpHost()->isEnabled());
            f.answer("OK", &shown);
            QTest::mouseClick(window.findChild<QWidget *>(u"TesterReception"_s), Qt::LeftButton);
            QTest::mouseClick(window.findChild<QWidget *>(u"Enregistrer"_s), Qt::LeftButton);
        });
        QCOMPARE(shown, QStringList{u"La boîte de réception contient 2 message(s)."_s});
        const MailSettings saved = MailSettings::load(*f.settings);
        QCOMPARE(saved.inbox, MailSettings::Inbox::Local);
        QCOMPARE(saved.localMailbox, path);
        QVERIFY(saved.skipStoredSales);
        QCOMPARE(saved.shopDomain, u"boutique.example"_s);
        QCOMPARE(saved.sending, MailSettings::Sending::Smtp);
        QCOMPARE(saved.smtp.host, u"smtp.example.org"_s);
        QCOMPARE(saved.smtp.port, quint16(2525));
        QCOMPARE(saved.smtp.fromAddress, u"vendeur@example.org"_s);
    }

    // A path typed and ended by Enter is saved as typed: Enter is "Enregistrer", and the
    // path must not become an item of its own without a path behind it.
    void typedPathSavedOnEnter()
    {
        MainWindowFixture f;
        const QString path = maildir(f.home, {notification()});
        f.open();
        withSettingsWindow(f, [&](FrmMailSettings &window) {
            window.localChoice()->setChecked(true);
            window.localMailbox()->setEditText(QString());
            window.localMailbox()->setFocus();
            QTest::keyClicks(window.localMailbox(), path);
            QTest::keyClick(window.localMailbox(), Qt::Key_Return);
            if (window.isVisible()) // the combo box took the key: the default button saves
                QTest::keyClick(&window, Qt::Key_Return);
        });
        QCOMPARE(MailSettings::load(*f.settings).localMailbox, path);
    }

    // A self-signed certificate: refused until the user accepts its fingerprint, which is
    // then kept; the test then counts the inbox.
    void certificateIsConfirmedOnce()
    {
        DovecotServer server;
        if (const QString why = server.start(); !why.isEmpty())
            QFAIL(qPrintable(why));
        server.deliver(notification());
        MainWindowFixture f;
        f.open();
        QStringList shown;
        withSettingsWindow(f, [&](FrmMailSettings &window) {
            window.imapChoice()->setChecked(true);
            window.imapHost()->setText(u"127.0.0.1"_s);
            window.imapSecurity()->setCurrentIndex(0);
            window.imapPort()->setValue(server.imapsPort());
            window.imapUser()->setText(QString::fromLatin1(DovecotServer::User));
            window.imapPassword()->setText(QString::fromLatin1(DovecotServer::Password));
            f.answer("OK", &shown); // the fingerprint question: "Oui"
            f.answer("OK", &shown); // the count
            f.answer("OK", &shown); // no keyring here: the password is kept for this run only
            QTest::mouseClick(window.findChild<QWidget *>(u"TesterReception"_s), Qt::LeftButton);
            QTest::mouseClick(window.findChild<QWidget *>(u"Enregistrer"_s), Qt::LeftButton);
        });
        QCOMPARE(shown.size(), 3);
        QVERIFY2(shown[0].contains(server.fingerprint(), Qt::CaseInsensitive),
                 qPrintable(shown[0]));
        // The question says why, and for which server the answer holds.
        QVERIFY2(shown[0].contains(u"(certificat auto-sign\u00E9, le certificat est celui d'un "
                                   "autre serveur)"_s),
                 qPrintable(shown[0]));
        QVERIFY2(shown[0].contains(u"127.0.0.1:%1"_s.arg(server.imapsPort())),
                 qPrintable(shown[0]));
        QCOMPARE(shown[1], u"La boîte de réception contient 1 message(s)."_s);
        QCOMPARE(shown[2], f.ctx.phrases.LabelPhrases[Labels::PasswordNotKept]);
        const MailSettings saved = MailSettings::load(*f.settings);
        QCOMPARE(saved.imap.acceptedCertificate.fingerprint, server.fingerprint().toLower());
        QCOMPARE(saved.imap.acceptedCertificate.server, u"127.0.0.1:%1"_s.arg(server.imapsPort()));
        QCOMPARE(saved.imap.port, server.imapsPort());
    }

    void screenshots()
    {
        const QString folder = qEnvironmentVariable("KADRUN_SCREENSHOT_DIR");
        if (folder.isEmpty())
            QSKIP("pictures only on demand (tests/screenshots/mail.sh)");
        MainWindowFixture f;
        f.open();
        withSettingsWindow(f, [&](FrmMailSettings &window) {
            window.imapChoice()->setChecked(true);
            window.imapHost()->setText(u"imap.exemple.fr"_s);
            window.imapUser()->setText(u"vendeur@exemple.fr"_s);
            window.shopDomain()->setText(u"boutique.example"_s);
            QTest::qWait(200);
            QVERIFY(window.grab().save(folder + u"/mailsettings.png"_s));
        });
    }
};

QTEST_MAIN(TestMailCommands)
#include "tst_mailcommands.moc"

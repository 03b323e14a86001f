// After an inbox reading that saved sales, the desktop is told how many, when the main
// window is not the active one: against a notification server of the test's own on a
// private D-Bus session (dbus-run-session), which records each Notify call.

#include "CommandDispatcher.h"
#include "CommandRegistry.h"
#include "DesktopInteraction.h"
#include "FrmWorking.h"
#include "MailFixtures.h"
#include "MailSettings.h"
#include "OrderImport.h"
#include "SaleFieldGrid.h"
#include "tst_frmmain_fixture.h"

#include <QComboBox>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QProcess>
#include <QVariantMap>

#include <functional>
#include <utility>

using namespace Qt::StringLiterals;

// The desktop's notification service, on a connection of its own: it records what it is
// asked to show.
class NotificationServer : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Shown
    {
        QString application, summary, body;
    };
    QList<Shown> shown;

public slots:
    uint Notify(const QString &application, uint, const QString &, const QString &summary,
                const QString &body, const QStringList &, const QVariantMap &, int)
    {
        shown.append({application, summary, body});
        return uint(shown.size());
    }
    QStringList GetCapabilities() { return {u"body"_s}; }
    void CloseNotification(uint) {}
};

// The scripted answers, but a real notification on the desktop's bus.
class NotifyingInteraction : public ScriptedInteraction
{
public:
    void notify(const QString &text) override { DesktopInteraction().notify(text); }
};

class TestInboxNotification : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init() { m_server.shown.clear(); }
    void savedSalesAreTold_data();
    void savedSalesAreTold();
    void activeWindowIsNotDisturbed();
    void declinedUpdateIsSkippedAndNotTold();

private:
    // Reads an inbox of the French then the English notification, each review answered
    // "Valider" (true) or "Passer"; the scripted interaction answers, the desktop notifies.
    // With firstStored, the first sale is stored already: its "Valider" asks whether to update
    // it, answered "Non". The summary at the end is kept in m_summary.
    void readInbox(MainWindowFixture &f, const QList<bool> &validate,
                   const std::function<void(FrmMain &)> &meanwhile = {}, bool firstStored = false);
    // Returns once the server has had every message the program sent it so far: a call sent
    // after them on the program's own connection has its answer (D-Bus keeps the order).
    static void waitUntilTheServerHasAll();

    NotifyingInteraction m_interaction;
    NotificationServer m_server;
    QString m_summary;
    QDBusConnection m_serverBus = QDBusConnection(u"none"_s);
};

void TestInboxNotification::initTestCase()
{
    QVERIFY2(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"),
             "run under dbus-run-session (as CTest does)");
    m_serverBus =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"notification-server"_s);
    QVERIFY2(m_serverBus.isConnected(), qPrintable(m_serverBus.lastError().message()));
    QVERIFY(m_serverBus.registerObject(u"/org/freedesktop/Notifications"_s, &m_server,
                                       QDBusConnection::ExportAllSlots));
    QVERIFY2(m_serverBus.registerService(u"org.freedesktop.Notifications"_s),
             qPrintable(m_serverBus.lastError().message()));
}

void TestInboxNotification::readInbox(MainWindowFixture &f, const QList<bool> &validate,
                                      const std::function<void(FrmMain &)> &meanwhile,
                                      bool firstStored)
{
    m_interaction = NotifyingInteraction();
    f.ctx.interaction = &m_interaction;
    MailSettings mail;
    mail.localMailbox =
        writeMaildir(f.home + u"/Maildir"_s, {mailFixture(u"notification-fr.eml"_s),
                                              mailFixture(u"notification-en.eml"_s)});
    mail.save(*f.settings);
    FrmMain &w = f.open();
    w.show();
    for (const bool save : validate) {
        m_interaction.answerNext([save, &w, &meanwhile](QDialog &dialog) {
            if (meanwhile)
                meanwhile(w);
            auto &review = static_cast<FrmWorking &>(dialog);
            if (!save) {
                review.reject(); // "Passer"
                return review.result();
            }
            review.grid()->TypeProd()->setEditText(u"Logiciel"_s);
            QTest::mouseClick(review.okButton(), Qt::LeftButton);
            return review.result();
        });
        if (std::exchange(firstStored, false) && save)
            m_interaction.answerNext([](QDialog &question) { // update the stored sale?
                QTest::mouseClick(question.findChild<QWidget *>(u"Non"_s), Qt::LeftButton);
                return question.result();
            });
    }
    // The end of the reading says what it did.
    m_interaction.answerNext([this](QDialog &box) {
        m_summary = WindowFixture::messageOf(box);
        box.accept();
        return int(QDialog::Accepted);
    });
    w.dispatcher().OnCommand(*w.commands().item(u"RURODEDFR"_s));
    QVERIFY(m_interaction.modalAnswers.empty());
    // What the window said besides, had it said anything, would fail the test there.
}

void TestInboxNotification::savedSalesAreTold_data()
{
    QTest::addColumn<QList<bool>>("validate");
    QTest::addColumn<QString>("told"); // empty: nothing told
    QTest::newRow("two saved") << QList<bool>{true, true}
                               << u"2 ventes importées de la boîte de réception ont été "
                                  "enregistrées."_s;
    QTest::newRow("one saved, one skipped")
        << QList<bool>{false, true}
        << u"Une vente importée de la boîte de réception a été enregistrée."_s;
    QTest::newRow("none saved") << QList<bool>{false, false} << QString();
}

void TestInboxNotification::savedSalesAreTold()
{
    QFETCH(QList<bool>, validate);
    QFETCH(QString, told);
    MainWindowFixture f;
    QWidget elsewhere; // the window the seller works in meanwhile
    readInbox(f, validate, [&elsewhere](FrmMain &) {
        elsewhere.show();
        elsewhere.activateWindow();
    });
    QVERIFY(!f.window->isActiveWindow());
    if (told.isEmpty()) {
        waitUntilTheServerHasAll();
        QVERIFY(m_server.shown.isEmpty());
        return;
    }
    QTRY_COMPARE(m_server.shown.size(), 1);
    QCOMPARE(m_server.shown[0].application, u"Kadrun"_s);
    QCOMPARE(m_server.shown[0].summary, told);
}

// The seller who watches the main window sees the grid refilled; nothing else is told.
void TestInboxNotification::activeWindowIsNotDisturbed()
{
    MainWindowFixture f;
    readInbox(f, {true, true}, [](FrmMain &w) { QApplication::setActiveWindow(&w); });
    QVERIFY(f.window->isActiveWindow());
    waitUntilTheServerHasAll();
    QVERIFY(m_server.shown.isEmpty());
}

// The update of a stored sale declined in its review: nothing is saved, the sale counts with
// those stored already and left as they were (the other one was passed), and the desktop is
// told nothing.
void TestInboxNotification::declinedUpdateIsSkippedAndNotTold()
{
    MainWindowFixture f;
    {
        SalesDatabase database(f.home);
        OrderImport earlier(database, f.ctx.phrases, nullptr);
        const OrderCandidate stored =
            earlier.read(IncomingMail::of(u"earlier"_s, mailFixture(u"notification-fr.eml"_s)));
        QVERIFY(stored.order);
        QCOMPARE(earlier
                     .save(stored, stored.order->draft(u"Logiciel"_s), true,
                           [](const QString &) { return ImportDecision::Skip; })
                     .outcome,
                 SaveResult::Outcome::Created);
    }
    QWidget elsewhere;
    readInbox(
        f, {true, false},
        [&elsewhere](FrmMain &) {
            elsewhere.show();
            elsewhere.activateWindow();
        },
        true);
    QCOMPARE(m_summary, u"Lecture de la boîte terminée.\n"
                        u"Déjà enregistrées, laissées telles quelles : 1\n"
                        u"Passées : 1"_s);
    int sales = 0;
    f.database->sales().readAllSales([&sales](Sale &&) { ++sales; });
    QCOMPARE(sales, 1);
    waitUntilTheServerHasAll();
    QVERIFY(m_server.shown.isEmpty());
}

void TestInboxNotification::waitUntilTheServerHasAll()
{
    const QDBusPendingCall probe =
        QDBusConnection::sessionBus().asyncCall(QDBusMessage::createMethodCall(
            u"org.freedesktop.Notifications"_s, u"/org/freedesktop/Notifications"_s,
            u"org.freedesktop.Notifications"_s, u"GetCapabilities"_s));
    QTRY_VERIFY(probe.isFinished());
    QVERIFY(!probe.isError());
}

int main(int argc, char **argv)
{
    // Always on a session bus of its own (dbus-run-session), never on the desktop's.
    if (qEnvironmentVariable("KADRUN_PRIVATE_BUS") != u"1") {
        QCoreApplication self(argc, argv);
        qputenv("KADRUN_PRIVATE_BUS", "1");
        const QStringList arguments =
            QStringList{u"--"_s, QCoreApplication::applicationFilePath()} + self.arguments().mid(1);
        return QProcess::execute(u"dbus-run-session"_s, arguments);
    }
    QApplication app(argc, argv);
    TestInboxNotification test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_inboxnotification.moc"

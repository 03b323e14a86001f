// The mailbox reading: what the progress window shows, which messages are reviewed, how the
// reading ends, and what it says when the mail client failed.

#include "DkimSigner.h"
#include "DovecotServer.h"
#include "FrmPB.h"
#include "FrmWorking.h"
#include "ImapMailbox.h"
#include "LocalMailbox.h"
#include "MailFixtures.h"
#include "MailSettings.h"
#include "SaleFieldGrid.h"
#include "SilentServer.h"
#include "WindowTestContext.h"

#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QByteArray NotAnOrder = "From: ami@example.org\r\nSubject: Bonjour\r\n\r\nA bientot.\r\n";

int saleCount(SalesDatabase &database)
{
    int count = 0;
    database.sales().readAllSales([&count](Sale &&) { ++count; });
    return count;
}

} // namespace

class TestFrmPB : public QObject, private WindowTestContext
{
    Q_OBJECT

    std::unique_ptr<QWidget> mainWindow;
    // The order-mail layout the reading is given.
    QString layout;

    // A Maildir of the test holding these messages, delivered in this order.
    QString maildir(const QList<QByteArray> &messages)
    {
        return writeMaildir(home + u"/Maildir"_s, messages);
    }

    // What the last reading counted as saved.
    int savedSales = 0;
    MailStatus read(std::unique_ptr<MailClient> inbox)
    {
        FrmPB progress(*ctx, *settings, *database, std::move(inbox), mainWindow.get(), layout);
        progress.show();
        const MailStatus status = progress.Export_messages();
        savedSales = progress.savedSales();
        return status;
    }
    MailStatus readMaildir(const QList<QByteArray> &messages)
    {
        return read(std::make_unique<LocalMailbox>(maildir(messages)));
    }

    // The next review is left with this button ("OK", "Non" or "Abandon"); what it showed
    // is noted.
    struct Seen
    {
        QString caption;
        QString percent;
        bool mainWindowShown = true;
        bool abandonShown = false;
        QString sender;
        SenderVerdict verdict = SenderVerdict::Unknown;
    };
    QList<Seen> seen;
    void review(const QString &button, const std::function<void()> &meanwhile = {})
    {
        interaction->answerNext([this, button, meanwhile](QDialog &dialog) {
            auto &window = static_cast<FrmWorking &>(dialog);
            auto *progress = qobject_cast<FrmPB *>(window.parentWidget());
            seen.append({window.grid()->title(),
                         progress ? progress->Pourcent()->text() : QString(),
                         mainWindow->isVisible(), window.abandonButton()->isVisible(),
                         window.senderBand()->text(),
                         SenderVerdict(window.senderBand()->property("verdict").toInt())});
            window.grid()->TypeProd()->setEditText(u"Logiciel"_s);
            if (meanwhile)
                meanwhile();
            QTest::mouseClick(window.findChild<QWidget *>(button), Qt::LeftButton);
            return window.result();
        });
    }

private slots:
    void init()
    {
        freshContext();
        mainWindow = std::make_unique<QWidget>();
        mainWindow->show();
        layout = u"RURODEDFR"_s;
        seen.clear();
        QLocale::setDefault(QLocale::c());
    }

    void cleanup() { endContext(); }

    // Every message advances the bar; only the notification is reviewed, with its product
    // as the caption and the percentage in the user's notation.
    void readsEveryMessage_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("atReview");
        QTest::addColumn<QString>("atEnd");
        QTest::newRow("point") << QLocale::c() << u"75.00%"_s << u"100.00%"_s;
        QTest::newRow("comma") << QLocale(QLocale::French, QLocale::France) << u"75,00%"_s
                               << u"100,00%"_s;
    }
    void readsEveryMessage()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, atReview);
        QFETCH(QString, atEnd);
        QLocale::setDefault(locale);
        layout = u"RURODEDFR"_s;
        review(u"Non"_s);

        const QString path =
            maildir({NotAnOrder, NotAnOrder, mailFixture(u"notification-fr.eml"_s), NotAnOrder});
        FrmPB progress(*ctx, *settings, *database, std::make_unique<LocalMailbox>(path),
                       mainWindow.get(), layout);
        progress.show();
        QVERIFY(!mainWindow->isVisible());
        QVERIFY(progress.Export_messages());

        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen[0].caption, u"Kadrun Pro 3"_s);
        QCOMPARE(seen[0].percent, atReview);
        QVERIFY(!seen[0].mainWindowShown);
        QVERIFY(seen[0].abandonShown);
        QCOMPARE(progress.Pourcent()->text(), atEnd);
        QCOMPARE(progress.BP()->maximum(), 4);
        QCOMPARE(progress.Label()->text(), u"Déconnexion !"_s);
        QVERIFY(progress.BP()->isHidden());
        QVERIFY(mainWindow->isVisible());
    }

    // The English label pair misses French notifications: they are still reviewed, under
    // the caption of before (none at the start of a reading).
    void englishPairKeepsTheCaption()
    {
        layout = u"RURODEDUS"_s;
        review(u"Non"_s);
        review(u"Non"_s);
        review(u"Non"_s);
        QVERIFY(readMaildir({mailFixture(u"notification-fr.eml"_s),
                             mailFixture(u"notification-en.eml"_s),
                             mailFixture(u"notification-fr.eml"_s)}));
        QCOMPARE(seen.size(), 3);
        QCOMPARE(seen[0].caption, QString());
        QVERIFY(!seen[1].caption.isEmpty());
        QCOMPARE(seen[2].caption, seen[1].caption);
    }

    void reviewButtons_data()
    {
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<int>("sales");
        QTest::newRow("Passer goes on") << QStringList{u"Non"_s, u"Non"_s} << 0;
        QTest::newRow("Valider saves and goes on") << QStringList{u"OK"_s, u"OK"_s} << 2;
        QTest::newRow("Sortir ends the reading") << QStringList{u"Abandon"_s} << 0;
        QTest::newRow("Valider then Sortir") << QStringList{u"OK"_s, u"Abandon"_s} << 1;
    }
    void reviewButtons()
    {
        QFETCH(QStringList, buttons);
        QFETCH(int, sales);
        for (const QString &button : buttons)
            review(button);
        const QSignalSpy committed(&database->changes(), &SalesChangeSignal::salesChanged);
        QVERIFY(readMaildir(
            {mailFixture(u"notification-fr.eml"_s), mailFixture(u"notification-en.eml"_s)}));
        QCOMPARE(seen.size(), buttons.size());
        QCOMPARE(saleCount(*database), sales);
        QCOMPARE(committed.count(), sales);
    }

    // Closing the progress window during a review ends the reading after it.
    void closingTheWindowStops()
    {
        const QByteArray fr = mailFixture(u"notification-fr.eml"_s);
        review(u"Non"_s, [] {
            for (QWidget *window : QApplication::topLevelWidgets())
                if (auto *progress = qobject_cast<FrmPB *>(window))
                    progress->close();
        });
        QVERIFY(readMaildir({fr, fr, fr}));
        QCOMPARE(seen.size(), 1);
    }

    // Closing the window between two reviews (here, just after the first one) opens no further
    // review, although the next notification is read already.
    void closingBetweenReviewsStopsBeforeTheNext()
    {
        const QByteArray fr = mailFixture(u"notification-fr.eml"_s);
        review(u"Non"_s, [] {
            for (QWidget *window : QApplication::topLevelWidgets())
                if (auto *progress = qobject_cast<FrmPB *>(window))
                    QTimer::singleShot(0, progress, &QWidget::close);
        });
        QVERIFY(readMaildir({fr, fr, fr}));
        QCOMPARE(seen.size(), 1);
        QVERIFY(mainWindow->isVisible());
    }

    // A server that takes the connection and never answers, with waits longer than any test:
    // closing the window ends the log-on at once, tells no failure and shows the main window.
    void closingDuringTheLogOnStopsAtOnce()
    {
        SilentServer server;
        QVERIFY(server.isListening());
        ImapAccount account;
        account.host = u"127.0.0.1"_s;
        account.port = server.port();
        account.timeoutSeconds = 24 * 3600;
        account.logOnSeconds = 24 * 3600;

        FrmPB progress(*ctx, *settings, *database, std::make_unique<ImapMailbox>(account),
                       mainWindow.get());
        progress.show();
        QVERIFY(!mainWindow->isVisible());
        QTimer::singleShot(200, &progress, &QWidget::close);
        const MailStatus status = progress.Export_messages();
        QVERIFY2(status, qPrintable(status.message.french()));
        QVERIFY(mainWindow->isVisible());
    }

    // The caption is the phrase after the two blanks that every window's caption has.
    void captionHasTwoBlanks()
    {
        FrmPB progress(*ctx, *settings, *database, std::make_unique<LocalMailbox>(maildir({})),
                       mainWindow.get());
        QCOMPARE(progress.windowTitle(), u"  Progression de la lecture des emails ..."_s);
    }

    void emptyInbox()
    {
        const QSignalSpy committed(&database->changes(), &SalesChangeSignal::salesChanged);
        FrmPB progress(*ctx, *settings, *database, std::make_unique<LocalMailbox>(maildir({})),
                       mainWindow.get());
        QVERIFY(progress.Export_messages());
        QCOMPARE(progress.Label()->text(), u"Déconnexion !"_s);
        QVERIFY(progress.Pourcent()->text().isEmpty());
        QCOMPARE(committed.count(), 0);
    }

    // With the option, a notification whose sale is stored opens no review.
    void skipsStoredSalesWhenAsked()
    {
        const QByteArray fr = mailFixture(u"notification-fr.eml"_s);
        review(u"OK"_s);
        QVERIFY(readMaildir({fr}));
        MailSettings mail = MailSettings::load(*settings);
        mail.skipStoredSales = true;
        mail.save(*settings);
        review(u"Non"_s); // the English one only
        QVERIFY(readMaildir({fr, mailFixture(u"notification-en.eml"_s)}));
        QCOMPARE(seen.size(), 2);
        QCOMPARE(saleCount(*database), 1);
    }

    // "Valider" of a stored sale answered "Non" writes nothing and counts as a skip, so that
    // the desktop notification does not count it as saved.
    void declinedUpdateIsASkip()
    {
        const QByteArray fr = mailFixture(u"notification-fr.eml"_s);
        review(u"OK"_s);
        QVERIFY(readMaildir({fr}));
        QCOMPARE(savedSales, 1);
        review(u"OK"_s);
        answer(u"Non"_s); // message 3: update the stored sale?
        QVERIFY(readMaildir({fr}));
        QCOMPARE(shown(), QStringList{ctx->phrases.MessagePhrases[Messages::ProductExistsUpdate]});
        QCOMPARE(savedSales, 0);
        QCOMPARE(saleCount(*database), 1);
        // The band said it before "Valider".
        QVERIFY(!seen[0].sender.contains(u"Déjà enregistrée"_s));
        QVERIFY2(seen[1].sender.contains(u"Déjà enregistrée : vente n° 1 du 15/03/2024."_s),
                 qPrintable(seen[1].sender));
    }

    // The reading counts what it did with each message, for the seller at its end.
    void summaryCountsEachMessage()
    {
        const QByteArray fr = mailFixture(u"notification-fr.eml"_s);
        review(u"OK"_s);
        QVERIFY(readMaildir({fr}));
        MailSettings mail = MailSettings::load(*settings);
        mail.shopDomain = u"boutique.example"_s; // no key: nothing verifies
        mail.save(*settings);
        review(u"OK"_s);
        answer(u"Non"_s); // the stored sale is not updated
        review(u"Non"_s); // "Passer"
        FrmPB progress(*ctx, *settings, *database,
                       std::make_unique<LocalMailbox>(
                           maildir({fr, NotAnOrder, mailFixture(u"notification-en.eml"_s)})),
                       mainWindow.get(), layout);
        progress.show();
        QVERIFY(progress.Export_messages());
        QCOMPARE(progress.summary().text(ctx->phrases),
                 u"Lecture de la boîte terminée.\n"
                 "Déjà enregistrées, laissées telles quelles : 1\n"
                 "Passées : 1\n"
                 "Messages qui ne sont pas des notifications : 1\n"
                 "Notifications sans la signature vérifiée de la boutique : 2\n"
                 "  \u2013 Texte sans en-têtes de message : rien ne permet de savoir qui l'a "
                 "envoyé. (2)"_s);
    }

    // With the shop's domain set, each review shows whether the shop signed its notification;
    // a signed message that is no notification is passed over as before.
    void reviewsShowTheShopSignature()
    {
        DkimSigner signer(home + u"/dkim"_s);
        signer.publish(u"boutique.example"_s);
        MailSettings mail = MailSettings::load(*settings);
        mail.shopDomain = u"boutique.example"_s;
        mail.dkimKeyFile = signer.keyFile();
        mail.save(*settings);
        const QByteArray body = mailFixture(u"notification-fr.eml"_s);
        review(u"Non"_s);
        review(u"Non"_s);
        QVERIFY(readMaildir({signer.sign(notificationMessage(body)), signer.sign(NotAnOrder),
                             notificationMessage(body, "acheteur@exemple.fr")}));
        QCOMPARE(seen.size(), 2);
        QCOMPARE(seen[0].verdict, SenderVerdict::Verified);
        QVERIFY(seen[0].sender.contains(u"ventes@boutique.example"_s));
        QCOMPARE(seen[1].verdict, SenderVerdict::Unverified);
        QVERIFY(seen[1].sender.contains(u"acheteur@exemple.fr"_s));
    }

    // The mail client's failure comes back for the message box; nothing is reviewed.
    void failuresAreGiven()
    {
        const MailStatus missing = read(std::make_unique<LocalMailbox>(home + u"/nowhere"_s));
        QCOMPARE(missing.code, MailStatus::Code::NotFound);
        QVERIFY(missing.message.french().contains(u"nowhere"_s));

        DovecotServer server;
        if (const QString why = server.start(); !why.isEmpty())
            QFAIL(qPrintable(why));
        server.deliver(mailFixture(u"notification-fr.eml"_s));
        ImapAccount account;
        account.host = u"127.0.0.1"_s;
        account.port = server.imapsPort();
        account.user = QString::fromLatin1(DovecotServer::User);
        account.password = u"wrong"_s;
        account.acceptedCertificate =
            AcceptedCertificate::forServer(account.host, account.port, server.fingerprint());
        account.timeoutSeconds = 10;
        const MailStatus refused = read(std::make_unique<ImapMailbox>(account));
        QCOMPARE(refused.code, MailStatus::Code::AuthenticationFailed);
        QVERIFY(!refused.message.french().isEmpty());
        QVERIFY(mainWindow->isVisible());

        // The right password reads the notification over IMAPS.
        account.password = QString::fromLatin1(DovecotServer::Password);
        review(u"Non"_s);
        QVERIFY(read(std::make_unique<ImapMailbox>(account)));
        QCOMPARE(seen.size(), 1);
    }

    // The progress window at the review of the second of three messages.
    void screenshots()
    {
        const QString folder = qEnvironmentVariable("KADRUN_SCREENSHOT_DIR");
        if (folder.isEmpty())
            QSKIP("pictures only on demand (tests/screenshots/mail.sh)");
        ctx->DressWindow = [](QWidget *window) { window->setFont(QFont(u"Verdana"_s)); };
        layout = u"RURODEDFR"_s;
        interaction->answerNext([folder](QDialog &dialog) {
            auto *progress = qobject_cast<FrmPB *>(dialog.parentWidget());
            dialog.hide();
            QTest::qWait(200);
            progress->grab().save(folder + u"/progress.png"_s);
            return int(QDialog::Rejected);
        });
        QVERIFY(readMaildir({NotAnOrder, mailFixture(u"notification-fr.eml"_s), NotAnOrder}));
    }
};

QTEST_MAIN(TestFrmPB)
#include "tst_frmpb.moc"

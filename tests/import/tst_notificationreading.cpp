// The import's reading of messages from an inbox: each one decoded, recognised and, when it
// is a notification, its sender checked, off the window thread.

#include "DkimSigner.h"
#include "InboxReader.h"
#include "LocalMailbox.h"
#include "MailFixtures.h"
#include "ScratchFolder.h"

#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

class TestNotificationReading : public QObject
{
    Q_OBJECT

private slots:
    void inboxReadingGivesCandidates()
    {
        // The verifier below is given this signer's key file, so signatures made here pass the
        // check.
        DkimSigner signer(freshScratchHome() + u"/dkim"_s);
        signer.publish(u"boutique.example"_s);
        const QByteArray message = notificationMessage(mailFixture(u"notification-fr.eml"_s));
        const QByteArray otherMail = notificationMessage("Bonjour, voici la facture.\r\n",
                                                         "compta@boutique.example", "Facture");
        // The candidates are compared by position, so this order is the order the test expects.
        // The order is: a signed notification, an unsigned notification from another sender, a
        // signed mail that is no notification, and the signed notification with a second From put
        // above it.
        writeMaildir(
            scratchHome() + u"/Maildir"_s,
            {signer.sign(message),
             notificationMessage(mailFixture(u"notification-en.eml"_s), "acheteur@exemple.fr"),
             signer.sign(otherMail),
             "From: Boutique <remboursement@ailleurs.example>\r\n" + signer.sign(message)});
        // The verifier is built for the domain published above and handed to the reading, which
        // runs on the reader's worker.
        InboxReader reader(std::make_unique<LocalMailbox>(scratchHome() + u"/Maildir"_s,
                                                          LocalMailbox::Format::Maildir),
                           NotificationReading(std::make_shared<const DkimVerifier>(
                               DkimVerifier::Options{u"boutique.example"_s, signer.keyFile(), 5})));
        reader.start();
        QList<OrderCandidate> read;
        // Events are taken until Finished arrives. Only Message events add a candidate, and each
        // wait uses qWaitFor's default timeout.
        for (bool finished = false; !finished;) {
            std::optional<InboxReader::Event> event;
            QVERIFY(QTest::qWaitFor([&] { return (event = reader.takeEvent()).has_value(); }));
            if (event->kind == InboxReader::Event::Kind::Message)
                read << event->candidate;
            finished = event->kind == InboxReader::Event::Kind::Finished;
        }
        // Mails that are not orders still give a candidate, so all four written messages come
        // back.
        QCOMPARE(read.size(), 4);
        QVERIFY(read[0].isOrder());
        QCOMPARE(read[0].sender.from, u"ventes@boutique.example"_s);
        QCOMPARE(read[0].sender.messageId, u"2024031512345@boutique.example"_s);
        QCOMPARE(read[0].sender.verdict, SenderVerdict::Verified);
        QCOMPARE(read[1].sender.from, u"acheteur@exemple.fr"_s);
        QCOMPARE(read[1].sender.verdict, SenderVerdict::Unverified);
        QCOMPARE(read[1].sender.reason, VerdictReason::NoSignature);
        // Signed, but no notification: not checked.
        QVERIFY(!read[2].isOrder());
        QCOMPARE(read[2].sender.verdict, SenderVerdict::Unknown);
        // A From put above the signed one: not verified, and the signed sender is shown.
        QCOMPARE(read[3].sender.verdict, SenderVerdict::Unverified);
        QCOMPARE(read[3].sender.reason, VerdictReason::SeveralFrom);
        QCOMPARE(read[3].sender.from, u"ventes@boutique.example"_s);
    }

    // A price that names no currency takes the one of the notification before, within one
    // reading; a message that cannot be read says why.
    void readingKeepsTheCurrencyAndTellsFailures()
    {
        // One reading serves all three calls, because the currency carries over from one read to
        // the next only within the same instance.
        NotificationReading reading;
        const QByteArray french = mailFixture(u"notification-fr.eml"_s);
        QVERIFY(reading.read(IncomingMail::of(u"1"_s, french)).isOrder());
        QByteArray noCurrency = french;
        // This strips the currency from the unit price. The next check makes sure the text really
        // changed, so a missed replacement cannot pass unnoticed.
        noCurrency.replace("PRIX UNITAIRE REF.  : 49.00 EUR", "PRIX UNITAIRE REF.  : 9.00");
        QVERIFY(noCurrency != french);
        const OrderCandidate second = reading.read(IncomingMail::of(u"2"_s, noCurrency));
        QVERIFY(second.isOrder());
        QCOMPARE(second.order->currency(), u"EUR"_s);

        // An empty body given as a full message yields no order. Instead, a non-empty reason is
        // set in unreadable.
        const OrderCandidate empty =
            reading.read(IncomingMail::of(u"3"_s, QByteArray(), IncomingMail::Form::Message));
        QVERIFY(!empty.isOrder());
        QVERIFY(!empty.unreadable.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestNotificationReading)
#include "tst_notificationreading.moc"

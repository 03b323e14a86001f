// The shop's signature on a notification: real messages signed with python3-dkim, checked
// by libopendkim with the key from a file.

#include "DkimSigner.h"
#include "InboxReader.h"
#include "LocalMailbox.h"
#include "MailFixtures.h"
#include "ScratchFolder.h"
#include "SenderCheck.h"

#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(SenderVerdict)

class TestSenderCheck : public QObject
{
    Q_OBJECT

    std::unique_ptr<DkimSigner> signer;
    QByteArray message;

    DkimVerifier verifier(const QString &domain = u"boutique.example"_s) const
    {
        return DkimVerifier({domain, signer->keyFile(), 5});
    }

private slots:
    void initTestCase()
    {
        signer = std::make_unique<DkimSigner>(freshScratchHome() + u"/dkim"_s);
        for (const QString &domain : {u"boutique.example"_s, u"mail.boutique.example"_s,
                                      u"fauxboutique.example"_s, u"relais.example"_s})
            signer->publish(domain);
        message = notificationMessage(mailFixture(u"notification-fr.eml"_s));
    }

    void verdicts_data()
    {
        QTest::addColumn<QByteArray>("mail");
        QTest::addColumn<QString>("shopDomain");
        QTest::addColumn<SenderVerdict>("verdict");
        using V = SenderVerdict;
        using S = DkimSigner::Signature;
        const QString shop = u"boutique.example"_s;

        QTest::newRow("signed by the shop") << signer->sign(message) << shop << V::Verified;
        QTest::newRow("the domain written in capitals, with a final dot")
            << signer->sign(message) << u" Boutique.Example. "_s << V::Verified;
        QTest::newRow("signed by a subdomain of the shop")
            << signer->sign(message, S{u"mail.boutique.example"_s}) << shop << V::Verified;
        QTest::newRow("LF line ends, as a Maildir keeps them")
            << signer->sign(QByteArray(message).replace("\r\n", "\n")) << shop << V::Verified;
        QTest::newRow("an mbox separator line first")
            << "From ventes@boutique.example Fri Mar 15 10:30:00 2024\n" + signer->sign(message)
            << shop << V::Verified;
        QTest::newRow("signed by the relay too")
            << signer->sign(signer->sign(message), S{u"relais.example"_s}) << shop << V::Verified;

        QTest::newRow("no signature") << message << shop << V::Unverified;
        QTest::newRow("signed by another domain only")
            << signer->sign(message, S{u"relais.example"_s}) << shop << V::Unverified;
        QTest::newRow("a name that only ends like the shop's")
            << signer->sign(message, S{u"fauxboutique.example"_s}) << shop << V::Unverified;
        QTest::newRow("the amount changed after signing")
            << QByteArray(signer->sign(message)).replace("46.55 EUR", "4.55 EUR") << shop
            << V::Unverified;
        QTest::newRow("the sender changed after signing")
            << QByteArray(signer->sign(message))
                   .replace("From: Boutique <ventes@", "From: Boutique <acheteur@")
            << shop << V::Unverified;
        QTest::newRow("Subject not signed")
            << signer->sign(message, S{shop, u"kadrun"_s, {u"from"_s, u"to"_s}}) << shop
            << V::Unverified;
        QTest::newRow("text added after a body length l=")
            << signer->sign(message, S{shop, u"kadrun"_s, S{}.headers, true}) +
                   "\r\nMONTANT CORRIGE     : 0.01 EUR\r\n"
            << shop << V::Unverified;
        QTest::newRow("a selector without a key")
            << signer->sign(message, S{shop, u"inconnu"_s}) << shop << V::Unverified;

        QTest::newRow("no shop domain set") << signer->sign(message) << QString() << V::Unknown;
        QTest::newRow("a text without headers")
            << mailFixture(u"notification-fr.eml"_s) << shop << V::Unknown;
    }

    void verdicts()
    {
        QFETCH(QByteArray, mail);
        QFETCH(QString, shopDomain);
        QFETCH(SenderVerdict, verdict);
        QCOMPARE(verifier(shopDomain).verify(mail), verdict);
    }

    // The place the keys come from cannot be read, as when DNS cannot be reached.
    void unreachableKeysGiveUnknown()
    {
        const DkimVerifier noKeys({u"boutique.example"_s, signer->keyFile() + u".absent"_s, 5});
        QCOMPARE(noKeys.verify(signer->sign(message)), SenderVerdict::Unknown);
        // Without a shop signature there is nothing to look up: still unverified.
        QCOMPARE(noKeys.verify(message), SenderVerdict::Unverified);
    }

    // The reading checks notifications only, off the window thread, and gives each one's
    // sender with its text.
    void inboxReadingGivesTheSender()
    {
        const QByteArray otherMail = notificationMessage("Bonjour, voici la facture.\r\n",
                                                         "compta@boutique.example", "Facture");
        writeMaildir(
            scratchHome() + u"/Maildir"_s,
            {signer->sign(message),
             notificationMessage(mailFixture(u"notification-en.eml"_s), "acheteur@exemple.fr"),
             signer->sign(otherMail)});
        InboxReader reader(std::make_unique<LocalMailbox>(scratchHome() + u"/Maildir"_s,
                                                          LocalMailbox::Format::Maildir),
                           std::make_shared<const DkimVerifier>(
                               DkimVerifier::Options{u"boutique.example"_s, signer->keyFile(), 5}));
        reader.start();
        QList<MailText> texts;
        for (bool finished = false; !finished;) {
            std::optional<InboxReader::Event> event;
            QVERIFY(QTest::qWaitFor([&] { return (event = reader.takeEvent()).has_value(); }));
            if (event->kind == InboxReader::Event::Kind::Message)
                texts << event->text;
            finished = event->kind == InboxReader::Event::Kind::Finished;
        }
        QCOMPARE(texts.size(), 3);
        QCOMPARE(texts[0].sender.from, u"ventes@boutique.example"_s);
        QCOMPARE(texts[0].sender.messageId, u"2024031512345@boutique.example"_s);
        QCOMPARE(texts[0].sender.verdict, SenderVerdict::Verified);
        QCOMPARE(texts[1].sender.from, u"acheteur@exemple.fr"_s);
        QCOMPARE(texts[1].sender.verdict, SenderVerdict::Unverified);
        // Signed, but no notification: not checked.
        QCOMPARE(texts[2].sender.verdict, SenderVerdict::Unknown);
        for (const MailText &text : texts)
            QVERIFY(text.raw.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSenderCheck)
#include "tst_sendercheck.moc"

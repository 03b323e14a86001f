// The shop's signature on a notification: real messages signed or forged with python3-dkim,
// checked by libopendkim with the keys from a file and through DNS (a name server of the
// test's own, run by with-private-dns.sh), each verdict with its reason.

#include "DkimSigner.h"
#include "MailFixtures.h"
#include "PrivateDns.h"
#include "ScratchFolder.h"
#include "SenderCheck.h"

#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(SenderVerdict)
Q_DECLARE_METATYPE(VerdictReason)

namespace {

const QString Shop = u"boutique.example"_s;

// A signature line that anyone can write: well formed, under a selector the shop never
// published, with hashes that match nothing.
const QByteArray JunkSignature =
    "DKIM-Signature: v=1; a=rsa-sha256; d=boutique.example; s=x; h=from:subject; bh=AAAA; "
    "b=AAAA\r\n";

} // namespace

class TestSenderCheck : public QObject
{
    Q_OBJECT

    std::unique_ptr<DkimSigner> signer;
    QByteArray message;

private slots:
    void initTestCase()
    {
        signer = std::make_unique<DkimSigner>(freshScratchHome() + u"/dkim"_s);
        for (const QString &domain :
             {Shop, u"mail.boutique.example"_s, u"fauxboutique.example"_s, u"relais.example"_s})
            signer->publish(domain);
        // The same keys through DNS, and two selectors whose lookups fail.
        PrivateDns::publishKeyFile(signer->keyFile());
        PrivateDns::add(u"panne._domainkey.boutique.example SERVFAIL\n"
                        "muet._domainkey.boutique.example SILENT"_s);
        message = notificationMessage(mailFixture(u"notification-fr.eml"_s));
    }

    // Every way a notification can come, forged or not. Each row is checked with the keys
    // from the file and from DNS; the failed lookups exist only in DNS (a file holds a key
    // or does not).
    void verdicts_data()
    {
        QTest::addColumn<QByteArray>("mail");
        QTest::addColumn<QString>("shopDomain");
        QTest::addColumn<SenderVerdict>("verdict");
        QTest::addColumn<VerdictReason>("reason");
        QTest::addColumn<bool>("dnsOnly");
        using V = SenderVerdict;
        using R = VerdictReason;
        using S = DkimSigner::Signature;
        const QByteArray signedMessage = signer->sign(message);
        const auto row = [](const char *name, const QByteArray &mail, V verdict, R reason,
                            const QString &domain = Shop, bool dnsOnly = false) {
            QTest::newRow(name) << mail << domain << verdict << reason << dnsOnly;
        };

        row("signed by the shop", signedMessage, V::Verified, R::Signed);
        row("the domain written in capitals, with a final dot", signedMessage, V::Verified,
            R::Signed, u" Boutique.Example. "_s);
        row("signed by a subdomain of the shop",
            signer->sign(message, S{u"mail.boutique.example"_s}), V::Verified, R::Signed);
        row("LF line ends, as a Maildir keeps them",
            signer->sign(QByteArray(message).replace("\r\n", "\n")), V::Verified, R::Signed);
        row("an mbox separator line first",
            "From ventes@boutique.example Fri Mar 15 10:30:00 2024\n" + signedMessage, V::Verified,
            R::Signed);
        row("signed by the relay too", signer->sign(signedMessage, S{u"relais.example"_s}),
            V::Verified, R::Signed);

        row("no signature", message, V::Unverified, R::NoSignature);
        row("a blank before a header's colon", "X-Trap : 1\r\n" + message, V::Unverified,
            R::NoSignature);
        row("signed by another domain only", signer->sign(message, S{u"relais.example"_s}),
            V::Unverified, R::OtherDomain);
        row("a look-alike domain", signer->sign(message, S{u"fauxboutique.example"_s}),
            V::Unverified, R::OtherDomain);
        row("the amount changed after signing",
            QByteArray(signedMessage).replace("46.55 EUR", "4.55 EUR"), V::Unverified,
            R::SignatureBroken);
        row("the sender changed after signing",
            QByteArray(signedMessage)
                .replace("From: Boutique <ventes@", "From: Boutique <acheteur@"),
            V::Unverified, R::SignatureBroken);
        row("the relay's good signature beside a broken one of the shop",
            signer->sign(QByteArray(signedMessage).replace("46.55 EUR", "4.55 EUR"),
                         S{u"relais.example"_s}),
            V::Unverified, R::SignatureBroken);
        row("Subject not signed", signer->sign(message, S{Shop, u"kadrun"_s, {u"from"_s, u"to"_s}}),
            V::Unverified, R::PartlySigned);
        row("neither From nor Subject signed",
            signer->sign(message, S{Shop, u"kadrun"_s, {u"to"_s, u"date"_s}}), V::Unverified,
            R::PartlySigned);
        row("text added after a body length l=",
            signer->sign(message, S{Shop, u"kadrun"_s, S{}.headers, true}) +
                "\r\nMONTANT CORRIGE     : 0.01 EUR\r\n",
            V::Unverified, R::PartlySigned);
        row("a junk signature", JunkSignature + message, V::Unverified, R::KeyNotPublished);
        row("a junk signature behind a malformed header",
            JunkSignature + "X-Trap : 1\r\n" + message, V::Unverified, R::KeyNotPublished);
        row("a real signature under a selector never published",
            signer->sign(message, S{Shop, u"inconnu"_s}), V::Unverified, R::KeyNotPublished);
        row("a second From above a signed notification",
            "From: Boutique <remboursement@ailleurs.example>\r\n" + signedMessage, V::Unverified,
            R::SeveralFrom);
        row("a text without headers", mailFixture(u"notification-fr.eml"_s), V::Unverified,
            R::NoHeaders);
        row("no shop domain set", signedMessage, V::Unknown, R::NoShopDomain, QString());

        row("the name server fails", signer->sign(message, S{Shop, u"panne"_s}), V::Unverified,
            R::KeyLookupFailed, Shop, true);
        row("the name server does not answer", signer->sign(message, S{Shop, u"muet"_s}),
            V::Unverified, R::KeyLookupFailed, Shop, true);
    }

    void verdicts()
    {
        QFETCH(QByteArray, mail);
        QFETCH(QString, shopDomain);
        QFETCH(SenderVerdict, verdict);
        QFETCH(VerdictReason, reason);
        QFETCH(bool, dnsOnly);
        const DkimVerifier throughDns({shopDomain, QString(), 1});
        const SenderCheck dns = throughDns.verify(mail);
        QCOMPARE(dns.verdict, verdict);
        QCOMPARE(dns.reason, reason);
        if (dnsOnly)
            return;
        const SenderCheck file = DkimVerifier({shopDomain, signer->keyFile(), 1}).verify(mail);
        QCOMPARE(file.verdict, verdict);
        QCOMPARE(file.reason, reason);
    }

    // A key file that cannot be read holds no key: nothing verifies, nothing is let through.
    void unreadableKeyFileVerifiesNothing()
    {
        const DkimVerifier noKeys({Shop, signer->keyFile() + u".absent"_s, 1});
        const SenderCheck check = noKeys.verify(signer->sign(message));
        QCOMPARE(check.verdict, SenderVerdict::Unverified);
        QCOMPARE(check.reason, VerdictReason::KeyNotPublished);
    }

    // A key fetched once serves the next messages: a name server that stops answering
    // afterwards changes nothing for the shop's own selector.
    void aFetchedKeyIsKept()
    {
        const DkimVerifier verifier({Shop, QString(), 1});
        const QByteArray signedByKept = signer->sign(message, keptSignature());
        PrivateDns::add(u"garde._domainkey.boutique.example TXT \""_s + keyRecord() + u'"');
        QCOMPARE(verifier.verify(signedByKept).verdict, SenderVerdict::Verified);
        PrivateDns::add(u"garde._domainkey.boutique.example SERVFAIL"_s);
        QCOMPARE(verifier.verify(signedByKept).verdict, SenderVerdict::Verified);
    }

private:
    static DkimSignature keptSignature() { return DkimSignature{Shop, u"garde"_s}; }
    // The published record of the shop's key, as the key file holds it.
    QString keyRecord() const
    {
        QFile keys(signer->keyFile());
        if (!keys.open(QIODevice::ReadOnly))
            qFatal("cannot read the key file");
        const QString first = QString::fromUtf8(keys.readLine()).trimmed();
        return first.mid(first.indexOf(u' ') + 1).trimmed();
    }
};

QTEST_GUILESS_MAIN(TestSenderCheck)
#include "tst_sendercheck.moc"

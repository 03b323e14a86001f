// Forged shop notifications against every way a sale comes in: kadrun-tool import, the
// inbox reading and a mail dropped on the window. Each case is made with python3-dkim, its
// keys looked up through DNS (a name server of the test's own, run by
// with-private-dns.sh), and none of them is saved or rewrites the stored sale it copies:
// the tool refuses it, the review window flags it with its reason and keeps the stored sale.

#include "DkimSigner.h"
#include "DroppedMail.h"
#include "FrmPB.h"
#include "FrmWorking.h"
#include "LocalMailbox.h"
#include "MailFixtures.h"
#include "MailSettings.h"
#include "PrivateDns.h"
#include "SaleFieldGrid.h"
#include "tst_frmmain_fixture.h"

#include "CheapKeyDerivation.h"

#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMimeData>
#include <QProcess>
#include <QTest>
#include <QUrl>

#include <memory>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(VerdictReason)

namespace {

const QString Shop = u"boutique.example"_s;

int saleCount(SalesDatabase &database)
{
    int count = 0;
    database.sales().readAllSales([&count](Sale &&) { ++count; });
    return count;
}

} // namespace

class TestForgedNotifications : public QObject
{
    Q_OBJECT

    // The tool opens the bases made here.
    ProductKeyDerivation m_asTheProgram;
    std::unique_ptr<DkimSigner> m_signer;
    QByteArray m_genuine; // the shop's own notification, signed

    // The shop's notification as a forger rewrites it: the net amount lowered.
    static QByteArray lowered(const QByteArray &message)
    {
        return QByteArray(message).replace("46.55 EUR", "4.55 EUR");
    }

    // The genuine sale stored, as an earlier import left it; the check is the shop's, keys
    // through DNS.
    static void storeGenuine(MainWindowFixture &f, const QByteArray &genuine)
    {
        MailSettings mail;
        mail.shopDomain = Shop;
        mail.save(*f.settings);
        OrderImport import(*f.database, f.ctx.phrases, mail.senderVerifier());
        const OrderCandidate candidate = import.read(IncomingMail::of(u"genuine"_s, genuine));
        QCOMPARE(candidate.sender.verdict, SenderVerdict::Verified);
        QCOMPARE(import
                     .save(candidate, candidate.order->draft(u"Logiciel"_s), true,
                           [](const QString &) { return ImportDecision::Skip; })
                     .outcome,
                 SaveResult::Outcome::Created);
    }

    // The review the window opens: what its band says, then "Valider"; the message that
    // follows (a refused update, or the new sale saved) is taken.
    struct Band
    {
        SenderVerdict verdict = SenderVerdict::Unknown;
        QString text;
    };
    static void validateReview(MainWindowFixture &f, Band &band)
    {
        f.interaction.answerNext([&band](QDialog &dialog) {
            auto &review = static_cast<FrmWorking &>(dialog);
            band = {SenderVerdict(review.senderBand()->property("verdict").toInt()),
                    review.senderBand()->text()};
            review.grid()->TypeProd()->setEditText(u"Logiciel"_s);
            review.Valider();
            return review.result();
        });
        f.expectMessage();
    }

private slots:
    void initTestCase()
    {
        m_signer = std::make_unique<DkimSigner>(freshScratchHome() + u"/dkim"_s);
        for (const QString &domain : {Shop, u"relais.example"_s, u"fauxboutique.example"_s})
            m_signer->publish(domain);
        PrivateDns::publishKeyFile(m_signer->keyFile());
        PrivateDns::add(u"panne._domainkey.boutique.example SERVFAIL"_s);
        m_genuine = m_signer->sign(notificationMessage(mailFixture(u"notification-fr.eml"_s)));
    }

    // Every forged case, through each caller.
    void forgedNotificationIsNeverSaved_data()
    {
        QTest::addColumn<QString>("caller");
        QTest::addColumn<QByteArray>("mail");
        QTest::addColumn<VerdictReason>("reason");
        using R = VerdictReason;
        using S = DkimSignature;
        const QByteArray unsigned_ = notificationMessage(mailFixture(u"notification-fr.eml"_s));
        const QByteArray junk = "DKIM-Signature: v=1; a=rsa-sha256; d=boutique.example; s=x; "
                                "h=from:subject; bh=AAAA; b=AAAA\r\n";
        const QList<std::tuple<const char *, QByteArray, R>> cases = {
            {"unsigned", lowered(unsigned_), R::NoSignature},
            {"junk signature", junk + lowered(unsigned_), R::KeyNotPublished},
            {"selector never published", m_signer->sign(lowered(unsigned_), S{Shop, u"autre"_s}),
             R::KeyNotPublished},
            {"blank before a colon", "X-Trap : 1\r\n" + lowered(unsigned_), R::NoSignature},
            {"second From", "From: Boutique <remboursement@ailleurs.example>\r\n" + m_genuine,
             R::SeveralFrom},
            {"look-alike domain", m_signer->sign(lowered(unsigned_), S{u"fauxboutique.example"_s}),
             R::OtherDomain},
            {"text after l=",
             m_signer->sign(unsigned_, S{Shop, u"kadrun"_s, S{}.headers, true}) +
                 "\r\nNOTE                : remboursement\r\n",
             R::PartlySigned},
            {"From and Subject unsigned",
             m_signer->sign(lowered(unsigned_), S{Shop, u"kadrun"_s, {u"to"_s, u"date"_s}}),
             R::PartlySigned},
            {"relay's good signature beside the shop's broken one",
             m_signer->sign(lowered(m_genuine), S{u"relais.example"_s}), R::SignatureBroken},
            {"key lookup fails", m_signer->sign(lowered(unsigned_), S{Shop, u"panne"_s}),
             R::KeyLookupFailed},
        };
        for (const auto &[name, mail, reason] : cases) {
            for (const QString &caller : {u"tool"_s, u"inbox"_s, u"drop"_s})
                QTest::addRow("%s, %s", name, qPrintable(caller)) << caller << mail << reason;
        }
    }

    void forgedNotificationIsNeverSaved()
    {
        QFETCH(QString, caller);
        QFETCH(QByteArray, mail);
        QFETCH(VerdictReason, reason);
        MainWindowFixture f;
        f.database = std::make_unique<SalesDatabase>(f.home);
        storeGenuine(f, m_genuine);
        if (QTest::currentTestFailed())
            return;
        const Sale stored = *f.database->sales().readSale(1).value;

        if (caller == u"tool") {
            const QString file = f.home + u"/forged.eml"_s;
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly) && out.write(mail) == mail.size());
            out.close();
            QProcess tool;
            tool.start(
                qEnvironmentVariable("KADRUN_TOOL"),
                {u"import"_s, u"--type"_s, u"Logiciel"_s, u"--on-duplicate"_s, u"update"_s, file});
            QVERIFY(tool.waitForFinished(120000));
            // A key not fetched: the run says so, for a later one to take the message again.
            QCOMPARE(tool.exitCode(), reason == VerdictReason::KeyLookupFailed ? 3 : 0);
            const QJsonObject line =
                QJsonDocument::fromJson(tool.readAllStandardOutput().trimmed()).object();
            QCOMPARE(line[u"action"].toString(), u"refused"_s);
            QCOMPARE(line[u"verified"], QJsonValue(false));
            QCOMPARE(line[u"reason"].toString(), reasonCode(reason));
            QCOMPARE(line[u"from"].toString(), u"ventes@boutique.example"_s);
        } else {
            Band band;
            validateReview(f, band);
            if (caller == u"inbox") {
                const QString maildir = writeMaildir(f.home + u"/Maildir"_s, {mail});
                FrmPB reading(f.ctx, *f.settings, *f.database,
                              std::make_unique<LocalMailbox>(maildir), nullptr);
                QVERIFY(reading.Export_messages());
                QCOMPARE(reading.savedSales(), 0);
            } else {
                FrmMain &w = f.open();
                QMimeData data;
                data.setData(u"message/rfc822"_s, mail);
                w.importDroppedMail(readDroppedMail(data));
            }
            QCOMPARE(band.verdict, SenderVerdict::Unverified);
            QVERIFY2(band.text.contains(f.ctx.phrases.MessagePhrases[reasonMessage(reason)]),
                     qPrintable(band.text));
            // The sender shown is the one the signature covers, never one put above it.
            QVERIFY2(band.text.contains(u"ventes@boutique.example"_s), qPrintable(band.text));
            QCOMPARE(f.shown.value(0), f.ctx.phrases.MessagePhrases[Messages::UnsignedNotUpdated]);
        }
        QCOMPARE(saleCount(*f.database), 1);
        QCOMPARE(*f.database->sales().readSale(1).value, stored);
    }

    // A real drop of the shop's signed notification on the main window, as a mail program
    // gives it (the message itself) and as a file manager does (an .eml file): the review's
    // band says that the shop signed it, and "Valider" saves it.
    void signedNotificationDroppedIsVerified_data()
    {
        QTest::addColumn<bool>("asFile");
        QTest::newRow("message/rfc822") << false;
        QTest::newRow(".eml file") << true;
    }

    void signedNotificationDroppedIsVerified()
    {
        QFETCH(bool, asFile);
        MainWindowFixture f;
        MailSettings settings;
        settings.shopDomain = Shop;
        settings.save(*f.settings);
        FrmMain &w = f.open();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QMimeData data;
        if (asFile) {
            const QString file = f.home + u"/vente.eml"_s;
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly) && out.write(m_genuine) == m_genuine.size());
            out.close();
            data.setUrls({QUrl::fromLocalFile(file)});
        } else {
            data.setData(u"message/rfc822"_s, m_genuine);
        }
        Band band;
        validateReview(f, band);

        const QPoint middle = w.rect().center();
        QDragEnterEvent enter(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &drop);
        QVERIFY(drop.isAccepted());
        // The review opens once the drag is over.
        QTRY_COMPARE(band.verdict, SenderVerdict::Verified);
        QVERIFY2(band.text.contains(u"ventes@boutique.example"_s), qPrintable(band.text));
        QCOMPARE(f.shown, QStringList{u"Création réussie !"_s});
        QCOMPARE(saleCount(*f.database), 1);
    }
};

QTEST_MAIN(TestForgedNotifications)
#include "tst_forgednotifications.moc"

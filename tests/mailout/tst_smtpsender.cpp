#include "MailDecoder.h"
#include "OutgoingMail.h"
#include "SilentServer.h"
#include "SmtpSender.h"
#include "SmtpSink.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <thread>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

using Code = MailStatus::Code;
using Security = SmtpAccount::Security;
using Mode = SmtpSink::Mode;

// Every byte value, twice, and a CR LF and a lone dot line, which SMTP must not change.
QByteArray binaryContent()
{
    // Byte values 0 to 255 appear twice (512 bytes), followed by the 8-byte tail, for 520 bytes in
    // all.
    QByteArray bytes;
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 256; ++i)
            bytes += char(i);
    }
    return bytes + "\r\n.\r\n.x\n";
}

// The attachment of message: its file name (RFC 2231, any charset) and its bytes, decoded
// from base64.
std::pair<QString, QByteArray> attachmentOf(const QByteArray &message)
{
    // Matches RFC 2231's filename*=charset''encoded-name with an empty language part. Capture 1 is
    // the charset; capture 2 is the percent-encoded name, which stops at a space or semicolon.
    static const QRegularExpression name(u"filename\\*=([^']*)''([^\\s;]+)"_s);
    // Latin-1 maps each byte to one character, so offsets in the match are also offsets in
    // message.
    const QRegularExpressionMatch found = name.match(QString::fromLatin1(message));
    if (!found.hasMatch())
        return {};
    // For example, filename*=UTF-8''Licence%20Zo%C3%A9.lic gives a UTF-8 decoder and the name
    // "Licence Zoé.lic".
    QStringDecoder decoder(found.captured(1).toLatin1().constData());
    const QString fileName = decoder(QByteArray::fromPercentEncoding(found.captured(2).toLatin1()));
    qsizetype body = message.indexOf("\n\n", found.capturedEnd());
    const qsizetype crlfBody = message.indexOf("\r\n\r\n", found.capturedEnd());
    // The part's body starts after the first blank line following the name. A CR LF blank line is
    // used when it comes before any LF one, skipping 4 bytes; otherwise the LF form is used,
    // skipping 2.
    body = crlfBody >= 0 && (body < 0 || crlfBody < body) ? crlfBody + 4 : body + 2;
    // The base64 text runs up to the next line starting with "--", which is the MIME boundary.
    // Line breaks are removed before decoding.
    const qsizetype end = message.indexOf("\n--", body);
    return {fileName, QByteArray::fromBase64(
                          message.mid(body, end - body).replace("\r", "").replace("\n", ""))};
}

QByteArray headerOf(const QByteArray &message, const QByteArray &name)
{
    // Finds the header at the start of any line, ignoring case, and captures its value after the
    // colon and any spaces. A missing header yields an empty array.
    const QRegularExpression line(u"^"_s + QString::fromLatin1(name) + u": *([^\r\n]*)"_s,
                                  QRegularExpression::MultilineOption |
                                      QRegularExpression::CaseInsensitiveOption);
    return line.match(QString::fromLatin1(message)).captured(1).toLatin1();
}

} // namespace

class TestSmtpSender : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void sendsTheMessageAsItIs_data();
    void sendsTheMessageAsItIs();
    void unknownCertificateIsRefusedBeforeTheLogOn_data();
    void unknownCertificateIsRefusedBeforeTheLogOn();
    void certificateOfAKnownAuthorityNeedsNoFingerprint();
    void failuresSayWhatWentWrong_data();
    void failuresSayWhatWentWrong();
    void silentServerTimesOut_data();
    void silentServerTimesOut();
    void testLogsOnWithoutSending_data();
    void testLogsOnWithoutSending();

private:
    SmtpAccount account(Mode mode, const SmtpSink &sink) const
    {
        SmtpAccount account;
        account.host = u"127.0.0.1"_s;
        account.port = sink.port();
        account.security = mode == Mode::Smtps      ? Security::Tls
                           : mode == Mode::StartTls ? Security::StartTls
                                                    : Security::None;
        // Plain mode gets no user, so no log-on is tried; every other mode logs on as the sink's
        // user.
        if (mode != Mode::Plain)
            account.user = QString::fromLatin1(SmtpSink::User);
        account.fromAddress = u"vendeur@example.com"_s;
        // The accepted fingerprint is tied to this host and port; a test that changes either has
        // to accept it again.
        account.acceptedCertificate =
            AcceptedCertificate::forServer(account.host, account.port, sink.fingerprint());
        account.timeoutSeconds = 10;
        return account;
    }
    OutgoingMail mail() const
    {
        OutgoingMail mail;
        mail.recipientName = u"Zoé Müller-Étienne"_s;
        mail.recipientAddress = u"client@example.org"_s;
        mail.subject = u"Licence : Éditeur ✓ 日本語"_s;
        mail.text = u"Bonjour Zoé,\nvoici votre licence.\n.\nÀ bientôt"_s;
        mail.attachmentPath = m_attachment;
        return mail;
    }

    QTemporaryDir m_dir;
    QString m_attachment;
    QString m_missing;
    // Started once: openssl and python take a while each.
    SmtpSink m_plain;
    SmtpSink m_logOn;
    SmtpSink m_smtps;
    SmtpSink m_startTls;
};

// No skip when aiosmtpd is missing: CI installs it, and a skipped test would hide the sending.
void TestSmtpSender::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_attachment = m_dir.filePath(u"Licence Zoé.lic"_s);
    m_missing = m_dir.filePath(u"absent.pdf"_s);
    QFile file(m_attachment);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(binaryContent());
    file.close();
    // Each sink is started once and kept for the whole run. start() returns an empty string on
    // success and otherwise the reason it failed.
    for (auto [sink, mode] : {std::pair{&m_plain, Mode::Plain},
                              {&m_logOn, Mode::PlainWithLogOn},
                              {&m_smtps, Mode::Smtps},
                              {&m_startTls, Mode::StartTls}}) {
        const QString why = sink->start(mode);
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }
}

void TestSmtpSender::sendsTheMessageAsItIs_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("host");
    QTest::newRow("plain, no log-on") << int(Mode::Plain) << u"127.0.0.1"_s;
    QTest::newRow("plain with log-on") << int(Mode::PlainWithLogOn) << u"127.0.0.1"_s;
    QTest::newRow("SMTPS, accepted fingerprint") << int(Mode::Smtps) << u"127.0.0.1"_s;
    QTest::newRow("SMTPS by name, accepted fingerprint") << int(Mode::Smtps) << u"localhost"_s;
    QTest::newRow("STARTTLS, accepted fingerprint") << int(Mode::StartTls) << u"127.0.0.1"_s;
}

void TestSmtpSender::sendsTheMessageAsItIs()
{
    QFETCH(int, mode);
    QFETCH(QString, host);
    SmtpSink *sink = mode == int(Mode::Plain)            ? &m_plain
                     : mode == int(Mode::PlainWithLogOn) ? &m_logOn
                     : mode == int(Mode::Smtps)          ? &m_smtps
                                                         : &m_startTls;
    // The sinks are shared across rows and tests, so only the growth from this count is
    // meaningful.
    const qsizetype before = sink->messages().size();
    SmtpAccount settings = account(Mode(mode), *sink);
    settings.host = host;
    // Accepted for the name used: a fingerprint holds for one server only.
    settings.acceptedCertificate =
        AcceptedCertificate::forServer(host, settings.port, sink->fingerprint());
    SmtpSender sender(settings, QString::fromLatin1(SmtpSink::Password));
    const MailStatus sent = sender.send(mail());
    QVERIFY2(sent, qPrintable(sent.message.french() + sink->output()));

    const QList<QByteArray> received = sink->messages();
    QCOMPARE(received.size(), before + 1);
    const QByteArray &message = received.last();
    // These header lines carry the addresses used for the SMTP transaction, as distinct from the
    // message's own From and To.
    QCOMPARE(headerOf(message, "X-RcptTo"), QByteArray("client@example.org"));
    QCOMPARE(headerOf(message, "X-MailFrom"), QByteArray("vendeur@example.com"));
    const DecodedMail decoded = decodeMail(message);
    QVERIFY2(decoded.ok, qPrintable(decoded.error.french()));
    QCOMPARE(decoded.subject, mail().subject);
    // The text's LF ends arrive as CR LF, and the lone "." line must survive, since a bare dot
    // line ends the data in SMTP.
    QCOMPARE(decoded.body, u"Bonjour Zoé,\r\nvoici votre licence.\r\n.\r\nÀ bientôt"_s);
    // The attachment, byte for byte, under its own name.
    const auto [fileName, content] = attachmentOf(message);
    QCOMPARE(fileName, u"Licence Zoé.lic"_s);
    QCOMPARE(content, binaryContent());
}

void TestSmtpSender::unknownCertificateIsRefusedBeforeTheLogOn_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("accepted");
    QTest::newRow("SMTPS, none accepted") << int(Mode::Smtps) << QString();
    // A 64-character value that matches nothing, standing for a different server's fingerprint.
    QTest::newRow("SMTPS, another accepted") << int(Mode::Smtps) << QString(64, u'a');
    QTest::newRow("STARTTLS, none accepted") << int(Mode::StartTls) << QString();
}

void TestSmtpSender::unknownCertificateIsRefusedBeforeTheLogOn()
{
    QFETCH(int, mode);
    QFETCH(QString, accepted);
    SmtpSink &sink = mode == int(Mode::Smtps) ? m_smtps : m_startTls;
    const qsizetype before = sink.messages().size();
    SmtpAccount settings = account(Mode(mode), sink);
    settings.acceptedCertificate =
        AcceptedCertificate::forServer(settings.host, settings.port, accepted);
    SmtpSender sender(settings, QString::fromLatin1(SmtpSink::Password));
    // Both calls run before the loop, send() first. Each must be refused, and seenFingerprint()
    // must still give the sink's fingerprint after test().
    for (const MailStatus &status : {sender.send(mail()), sender.test()}) {
        QCOMPARE(status.code, Code::CertificateUntrusted);
        // The one met, for the user to confirm, with the reason in words.
        QCOMPARE(sender.seenFingerprint(), sink.fingerprint());
        QVERIFY2(status.message.french().contains(sink.fingerprint()),
                 qPrintable(status.message.french()));
        QVERIFY2(status.message.french().contains(u"auto-sign\u00E9"_s),
                 qPrintable(status.message.french()));
    }
    // Nothing arrived: the refusal comes before any log-on or message.
    QCOMPARE(sink.messages().size(), before);
    // The same fingerprint written as the user may copy it: upper case, with colons.
    QString typed;
    // Turns "ab12…" into "AB:12:…" by taking pairs of characters, upper-casing them and joining
    // with colons. The send that follows must succeed, so the comparison ignores case and colons.
    for (qsizetype i = 0; i < sink.fingerprint().size(); i += 2)
        typed += (i ? u":"_s : QString()) + sink.fingerprint().mid(i, 2).toUpper();
    settings.acceptedCertificate =
        AcceptedCertificate::forServer(settings.host, settings.port, typed);
    QVERIFY(SmtpSender(settings, QString::fromLatin1(SmtpSink::Password)).send(mail()));
    QCOMPARE(sink.messages().size(), before + 1);
}

// The test authority is trusted as the system's are, through SSL_CERT_FILE; its certificate
// holds for the name "localhost" only.
void TestSmtpSender::certificateOfAKnownAuthorityNeedsNoFingerprint()
{
    // A fresh sink of its own, so exactly one message at the end means only one of the two sends
    // got through.
    SmtpSink sink;
    const QString why = sink.start(Mode::Smtps, SmtpSink::Certificate::SignedByTestAuthority);
    QVERIFY2(why.isEmpty(), qPrintable(why));
    // SSL_CERT_FILE is set before both senders run and unset before the first QVERIFY, which
    // returns early on failure, so later tests never inherit it.
    qputenv("SSL_CERT_FILE", QFile::encodeName(sink.authorityFile()));
    SmtpAccount settings = account(Mode::Smtps, sink);
    // No fingerprint is accepted here, so only the test authority can make the certificate
    // trusted.
    settings.acceptedCertificate = {};
    settings.host = u"localhost"_s;
    SmtpSender byName(settings, QString::fromLatin1(SmtpSink::Password));
    const MailStatus sent = byName.send(mail());
    settings.host = u"127.0.0.1"_s;
    SmtpSender byAddress(settings, QString::fromLatin1(SmtpSink::Password));
    const MailStatus refused = byAddress.send(mail());
    qunsetenv("SSL_CERT_FILE");
    QVERIFY2(sent, qPrintable(sent.message.french()));
    // When the chain is trusted, no fingerprint is reported for the user to confirm.
    QVERIFY(byName.seenFingerprint().isEmpty());
    QCOMPARE(refused.code, Code::CertificateUntrusted);
    QVERIFY2(refused.message.french().contains(u"celui d'un autre serveur"_s),
             qPrintable(refused.message.french()));
    // Only the send by name reached the sink.
    QCOMPARE(sink.messages().size(), 1);
}

void TestSmtpSender::failuresSayWhatWentWrong_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("recipient");
    QTest::addColumn<QString>("attachment");
    QTest::addColumn<bool>("serverDown");
    QTest::addColumn<Code>("code");
    QTest::addColumn<QString>("says");
    const QString right = QString::fromLatin1(SmtpSink::Password);
    const QString to = u"client@example.org"_s;
    // The strings "missing" and "folder" are replaced in the test by a path that does not exist
    // and by the temporary folder; "file" keeps the real attachment.
    const QString file = u"file"_s; // the test's attachment
    // A free port from freePort() has no listener, so the connection itself fails.
    QTest::newRow("server down") << int(Mode::Plain) << right << to << file << true
                                 << Code::ConnectionFailed << u"ne r\u00E9pond pas"_s;
    QTest::newRow("wrong password") << int(Mode::Smtps) << u"wrong"_s << to << file << false
                                    << Code::AuthenticationFailed << u"mot de passe"_s;
    // The sink is expected to refuse this address, and the message must quote it between French
    // guillemets.
    QTest::newRow("refused recipient")
        << int(Mode::PlainWithLogOn) << right << u"refuse.me@example.org"_s << file << false
        << Code::ServerError << u"\u00AB refuse.me@example.org \u00BB"_s;
    QTest::newRow("missing attachment") << int(Mode::Plain) << right << to << u"missing"_s << false
                                        << Code::NotFound << u"absent.pdf"_s;
    QTest::newRow("attachment is a folder") << int(Mode::Plain) << right << to << u"folder"_s
                                            << false << Code::NotFound << u"n'existe pas"_s;
    // The address lacks an @, so it is refused before anything is sent.
    QTest::newRow("no address") << int(Mode::Plain) << right << u"client.example.org"_s << file
                                << false << Code::BadMessage << u"client.example.org"_s;
    QTest::newRow("address that would start a header")
        << int(Mode::Plain) << right << u"a@b.org\r\nBcc: x@y.org"_s << file << false
        << Code::BadMessage << u"n'est pas valide"_s;
}

void TestSmtpSender::failuresSayWhatWentWrong()
{
    QFETCH(int, mode);
    QFETCH(QString, password);
    QFETCH(QString, recipient);
    QFETCH(QString, attachment);
    QFETCH(bool, serverDown);
    QFETCH(Code, code);
    QFETCH(QString, says);
    // The rows use only Plain, Smtps and PlainWithLogOn, so the STARTTLS sink is never picked
    // here.
    SmtpSink &sink = mode == int(Mode::Smtps)            ? m_smtps
                     : mode == int(Mode::PlainWithLogOn) ? m_logOn
                                                         : m_plain;
    const qsizetype before = sink.messages().size();
    SmtpAccount settings = account(Mode(mode), sink);
    if (serverDown)
        settings.port = SmtpSink::freePort();
    OutgoingMail message = mail();
    message.recipientAddress = recipient;
    if (attachment == u"missing")
        message.attachmentPath = m_missing;
    else if (attachment == u"folder")
        message.attachmentPath = m_dir.path();
    const MailStatus status = SmtpSender(settings, password).send(message);
    QCOMPARE(status.code, code);
    QVERIFY2(status.message.french().contains(says), qPrintable(status.message.french()));
    // In every row, whether the failure came before or during the session, no message reaches the
    // sink.
    QCOMPARE(sink.messages().size(), before);
}

// A server that takes the connection and never greets.
// A server that takes the connection and says nothing: the wait for an answer, the deadline
// of the whole sending (with a wait for each answer longer than any test), or a cancel from
// another thread ends the sending.
void TestSmtpSender::silentServerTimesOut_data()
{
    QTest::addColumn<int>("answerSeconds");
    QTest::addColumn<int>("deadlineSeconds");
    QTest::addColumn<bool>("cancelled");
    // Each row makes exactly one limit short: a 1 s wait for an answer, a 1 s deadline for the
    // whole sending, or a cancel after 300 ms. The other limits are set to a day.
    const int day = 24 * 3600;
    QTest::newRow("wait for an answer") << 1 << day << false;
    QTest::newRow("deadline of the sending") << day << 1 << false;
    QTest::newRow("cancelled") << day << day << true;
}

void TestSmtpSender::silentServerTimesOut()
{
    QFETCH(int, answerSeconds);
    QFETCH(int, deadlineSeconds);
    QFETCH(bool, cancelled);
    SilentServer server;
    QVERIFY(server.isListening());
    SmtpAccount settings = account(Mode::Plain, m_plain);
    settings.port = server.port();
    settings.timeoutSeconds = answerSeconds;
    settings.deadlineSeconds = deadlineSeconds;
    // No password is needed, since plain mode has no user.
    SmtpSender sender(settings, {});
    std::thread canceller;
    // The canceller calls cancel() from another thread 300 ms in, while send() is blocked on the
    // silent server.
    if (cancelled)
        canceller = std::thread([&sender] {
            QThread::msleep(300);
            sender.cancel();
        });
    const MailStatus status = sender.send(mail());
    // The thread is joined before any QCOMPARE, because a failed check returns early and
    // destroying a joinable std::thread calls std::terminate.
    if (canceller.joinable())
        canceller.join();
    QCOMPARE(status.code, cancelled ? Code::Cancelled : Code::Timeout);
    // A timeout must come with a message and a cancel with none.
    QVERIFY(cancelled == status.message.french().isEmpty()); // a cancel is not told
}

void TestSmtpSender::testLogsOnWithoutSending_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("password");
    QTest::addColumn<Code>("code");
    const QString right = QString::fromLatin1(SmtpSink::Password);
    // The plain sink has no log-on, so no password is given.
    QTest::newRow("plain, no log-on") << int(Mode::Plain) << QString() << Code::Ok;
    QTest::newRow("SMTPS") << int(Mode::Smtps) << right << Code::Ok;
    QTest::newRow("STARTTLS") << int(Mode::StartTls) << right << Code::Ok;
    QTest::newRow("SMTPS, wrong password")
        << int(Mode::Smtps) << u"wrong"_s << Code::AuthenticationFailed;
    QTest::newRow("STARTTLS, wrong password")
        << int(Mode::StartTls) << u"wrong"_s << Code::AuthenticationFailed;
}

void TestSmtpSender::testLogsOnWithoutSending()
{
    QFETCH(int, mode);
    QFETCH(QString, password);
    QFETCH(Code, code);
    SmtpSink &sink = mode == int(Mode::Plain)   ? m_plain
                     : mode == int(Mode::Smtps) ? m_smtps
                                                : m_startTls;
    const qsizetype before = sink.messages().size();
    const MailStatus status = SmtpSender(account(Mode(mode), sink), password).test();
    QVERIFY2(status.code == code, qPrintable(status.message.french()));
    // test() must leave the message count unchanged, even on success.
    QCOMPARE(sink.messages().size(), before);
}

QTEST_GUILESS_MAIN(TestSmtpSender)
#include "tst_smtpsender.moc"

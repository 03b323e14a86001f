#include "DovecotServer.h"
#include "ImapMailbox.h"
#include "MailLimits.h"
#include "SilentServer.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QThread>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

using Code = MailStatus::Code;
using Security = ImapAccount::Security;

QByteArray plainMail(int number, const QByteArray &body = {})
{
    return "From: shop@example.com\r\nTo: seller@example.com\r\nSubject: message " +
           QByteArray::number(number) + "\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n" +
           (body.isEmpty() ? "Body " + QByteArray::number(number) + "\r\n" : body);
}

// Dovecot keeps a message's flags at the end of its Maildir file name (":2,S" when seen).
bool anyMessageSeen(const QString &maildir)
{
    for (const char *sub : {"new", "cur"}) {
        const QStringList names =
            QDir(maildir + u'/' + QLatin1StringView(sub)).entryList(QDir::Files);
        for (const QString &name : names) {
            const qsizetype flags = name.indexOf(u":2,"_s);
            if (flags >= 0 && name.mid(flags + 3).contains(u'S'))
                return true;
        }
    }
    return false;
}

} // namespace

class TestImapMailbox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void readsTheInboxWithoutChangingIt_data();
    void readsTheInboxWithoutChangingIt();
    void certificateIsAcceptedOnlyByItsFingerprint_data();
    void certificateIsAcceptedOnlyByItsFingerprint();
    void certificateOfAKnownAuthorityNeedsNoFingerprint();
    void clientCertificateIsNeverAccepted();
    void storedCertificateNamesItsServer_data();
    void storedCertificateNamesItsServer();
    void bodiesComeInBatches();
    void oversizedMessageIsPassedOver();
    void logOnErrors();
    void silentServerTimesOut();
    void logOnEndsAtItsDeadlineOrWhenCancelled_data();
    void logOnEndsAtItsDeadlineOrWhenCancelled();
    void goneMessagesAreNotAskedAgain();
    void bodyLargerThanAnnouncedIsCutOff();
    void connectionCutDuringTheReading();

private:
    ImapAccount account(Security security, const DovecotServer &server) const
    {
        ImapAccount account;
        account.host = u"127.0.0.1"_s;
        account.port = security == Security::Tls ? server.imapsPort() : server.imapPort();
        account.security = security;
        account.user = QString::fromLatin1(DovecotServer::User);
        account.password = QString::fromLatin1(DovecotServer::Password);
        account.acceptedCertificate =
            AcceptedCertificate::forServer(account.host, account.port, server.fingerprint());
        account.timeoutSeconds = 10;
        return account;
    }
    ImapAccount account(Security security) const { return account(security, m_server); }

    DovecotServer m_server;
};

// No skip when Dovecot is missing: CI installs it, and a skipped test would hide the IMAP
// reader entirely.
void TestImapMailbox::initTestCase()
{
    const QString why = m_server.start();
    QVERIFY2(why.isEmpty(), qPrintable(why));
    for (int i = 1; i <= 3; ++i)
        m_server.deliver(plainMail(i));
}

void TestImapMailbox::readsTheInboxWithoutChangingIt_data()
{
    QTest::addColumn<Security>("security");
    QTest::addColumn<QString>("host");
    QTest::newRow("IMAPS") << Security::Tls << u"127.0.0.1"_s;
    QTest::newRow("IMAPS by name")
        << Security::Tls << u"localhost"_s; // the name goes in the TLS greeting
    QTest::newRow("STARTTLS") << Security::StartTls << u"127.0.0.1"_s;
    QTest::newRow("STARTTLS by name") << Security::StartTls << u"localhost"_s;
    QTest::newRow("plain") << Security::None << u"127.0.0.1"_s;
}

void TestImapMailbox::readsTheInboxWithoutChangingIt()
{
    QFETCH(Security, security);
    QFETCH(QString, host);
    ImapAccount settings = account(security);
    settings.host = host;
    // Accepted for the name used: a fingerprint holds for one server only.
    settings.acceptedCertificate =
        AcceptedCertificate::forServer(host, settings.port, m_server.fingerprint());
    ImapMailbox box(settings);
    const MailStatus on = box.signOn();
    QVERIFY2(on, qPrintable(on.message.french() + m_server.log()));
    QVERIFY(box.fetch());
    QCOMPARE(box.messageCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const MailText text = box.messageText(i);
        QVERIFY2(text.status, qPrintable(text.status.message.french()));
        QCOMPARE(text.subject, u"message %1"_s.arg(i + 1));
        QCOMPARE(text.body, u"Body %1\r\n"_s.arg(i + 1));
    }
    QVERIFY(box.messageName(0).startsWith(u"INBOX#"_s));
    box.signOff();
    QVERIFY(!anyMessageSeen(m_server.maildir()));
}

void TestImapMailbox::certificateIsAcceptedOnlyByItsFingerprint_data()
{
    QTest::addColumn<Security>("security");
    QTest::addColumn<QString>("accepted");
    QTest::addColumn<bool>("signsOn");
    QTest::newRow("IMAPS, no fingerprint") << Security::Tls << QString() << false;
    QTest::newRow("IMAPS, another fingerprint") << Security::Tls << QString(64, u'a') << false;
    QTest::newRow("STARTTLS, no fingerprint") << Security::StartTls << QString() << false;
    QTest::newRow("IMAPS, fingerprint in capitals with colons")
        << Security::Tls << u"upper"_s << true;
    // The right fingerprint, accepted for another server: the IMAPS port, or another name.
    QTest::newRow("STARTTLS, accepted for the IMAPS port")
        << Security::StartTls << u"other port"_s << false;
    QTest::newRow("IMAPS, accepted for another name") << Security::Tls << u"other name"_s << false;
}

void TestImapMailbox::certificateIsAcceptedOnlyByItsFingerprint()
{
    QFETCH(Security, security);
    QFETCH(QString, accepted);
    QFETCH(bool, signsOn);
    ImapAccount settings = account(security);
    if (accepted == u"upper") {
        const QString hex = m_server.fingerprint().toUpper();
        accepted.clear();
        for (qsizetype i = 0; i < hex.size(); i += 2)
            accepted += (i ? u":"_s : QString()) + hex.mid(i, 2);
    }
    settings.acceptedCertificate =
        AcceptedCertificate::forServer(settings.host, settings.port, accepted);
    if (accepted == u"other port")
        settings.acceptedCertificate = AcceptedCertificate::forServer(
            settings.host, m_server.imapsPort(), m_server.fingerprint());
    if (accepted == u"other name")
        settings.acceptedCertificate =
            AcceptedCertificate::forServer(u"localhost"_s, settings.port, m_server.fingerprint());
    // A refused server must never see the user: a name of this row's own shows it in the
    // server's log if it does, whatever the log still brings of the rows before.
    static int refusals = 0;
    if (!signsOn)
        settings.user = u"refused-%1"_s.arg(++refusals);
    ImapMailbox box(settings);
    const qsizetype logOns = m_server.log().count(u"Login: user=<"_s);
    const qsizetype withoutLogOn = m_server.log().count(u"no auth attempts"_s);
    const MailStatus on = box.signOn();
    QCOMPARE(bool(on), signsOn);
    // The certificate met is told either way, for the settings window to ask about it once.
    QCOMPARE(box.seenFingerprint(), m_server.fingerprint());
    if (!signsOn) {
        QCOMPARE(on.code, Code::CertificateUntrusted);
        QVERIFY(on.message.french().contains(m_server.fingerprint()));
        // Every reason: no authority signed it, and it names "localhost", not the address.
        QVERIFY2(on.message.french().contains(u"auto-sign\u00E9"_s),
                 qPrintable(on.message.french()));
        QVERIFY2(on.message.french().contains(u"celui d'un autre serveur"_s),
                 qPrintable(on.message.french()));
        QCOMPARE(box.seenProblem().french(),
                 u"certificat auto-sign\u00E9, le certificat est celui d'un autre serveur"_s);
        // The password never left: the server saw the connection end without a log-on, and
        // logs a connection's log-on before its end.
        QTRY_VERIFY(m_server.log().count(u"no auth attempts"_s) > withoutLogOn);
        QCOMPARE(m_server.log().count(u"user=<"_s + settings.user + u">"_s), 0);
    } else {
        QTRY_COMPARE(m_server.log().count(u"Login: user=<"_s), logOns + 1);
    }
}

// A certificate that an authority vouches for is taken for the name it holds, and only for it.
void TestImapMailbox::certificateOfAKnownAuthorityNeedsNoFingerprint()
{
    DovecotServer server;
    const QString why = server.start(DovecotServer::Certificate::SignedByTestAuthority);
    QVERIFY2(why.isEmpty(), qPrintable(why));
    // OpenSSL's list of trusted authorities becomes the test's own.
    const QByteArray previous = qgetenv("SSL_CERT_FILE");
    qputenv("SSL_CERT_FILE", QFile::encodeName(server.authorityFile()));
    struct Restore
    {
        QByteArray value;
        ~Restore()
        {
            value.isNull() ? qunsetenv("SSL_CERT_FILE") : qputenv("SSL_CERT_FILE", value);
        }
    } restore{previous};

    for (const Security security : {Security::Tls, Security::StartTls}) {
        ImapAccount settings = account(security, server);
        settings.acceptedCertificate = {};
        settings.host = u"localhost"_s;
        ImapMailbox byName(settings);
        const MailStatus on = byName.signOn();
        QVERIFY2(on, qPrintable(on.message.french()));
        QVERIFY(byName.fetch());

        // The same certificate reached by an address it does not name.
        settings.host = u"127.0.0.1"_s;
        const MailStatus other = ImapMailbox(settings).signOn();
        QCOMPARE(other.code, Code::CertificateUntrusted);
        QVERIFY2(other.message.french().contains(u"celui d'un autre serveur"_s),
                 qPrintable(other.message.french()));
    }
}

// A certificate made for TLS clients only (extended key usage clientAuth) is no server's, even
// with its fingerprint accepted: nothing is offered to accept.
void TestImapMailbox::clientCertificateIsNeverAccepted()
{
    DovecotServer server;
    const QString why = server.start(DovecotServer::Certificate::ClientOnly);
    QVERIFY2(why.isEmpty(), qPrintable(why));
    ImapMailbox box(account(Security::Tls, server));
    const MailStatus on = box.signOn();
    QCOMPARE(on.code, Code::CertificateUntrusted);
    QVERIFY2(on.message.french().contains(u"n'est pas celui d'un serveur TLS"_s),
             qPrintable(on.message.french()));
    QVERIFY(box.seenFingerprint().isEmpty());
}

// The settings keep the server with the fingerprint; a fingerprint kept without it (by an
// earlier version) admits no server, so the user is asked again.
void TestImapMailbox::storedCertificateNamesItsServer_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<bool>("admits");
    const QString hex = u"ab"_s.repeated(32);
    QTest::newRow("its server") << u"mail.example.com:993 "_s + hex << u"Mail.Example.com"_s << 993
                                << true;
    QTest::newRow("another port") << u"mail.example.com:993 "_s + hex << u"mail.example.com"_s
                                  << 143 << false;
    QTest::newRow("IPv6") << u"[::1]:993 "_s + hex << u"::1"_s << 993 << true;
    QTest::newRow("earlier version, fingerprint alone")
        << hex << u"mail.example.com"_s << 993 << false;
    QTest::newRow("damaged") << u"mail.example.com:x "_s + hex << u"mail.example.com"_s << 993
                             << false;
}

void TestImapMailbox::storedCertificateNamesItsServer()
{
    QFETCH(QString, stored);
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(bool, admits);
    const AcceptedCertificate read = AcceptedCertificate::fromSetting(stored);
    QCOMPARE(read.admits(host, quint16(port), u"AB:"_s.repeated(31) + u"AB"_s), admits);
    if (admits)
        QCOMPARE(AcceptedCertificate::fromSetting(read.toSetting()).toSetting(), read.toSetting());
}

// One command for the list of UIDs and sizes, then one per batch of bodies.
void TestImapMailbox::bodiesComeInBatches()
{
    DovecotServer server;
    const QString why = server.start();
    QVERIFY2(why.isEmpty(), qPrintable(why));
    const int count = 2 * ImapMailbox::BatchMessages + 50;
    for (int i = 1; i <= count; ++i)
        server.deliver(plainMail(i));
    ImapMailbox box(account(Security::None, server));
    QVERIFY(box.signOn());
    const int afterLogOn = box.commandCount();
    QCOMPARE(afterLogOn, 1); // LOGIN: the greeting gave the capabilities
    QVERIFY(box.fetch());
    QCOMPARE(box.messageCount(), count);
    for (int i = 0; i < count; ++i) {
        const MailText text = box.messageText(i);
        QVERIFY2(text.status, qPrintable(text.status.message.french()));
        QCOMPARE(text.subject, u"message %1"_s.arg(i + 1));
    }
    // EXAMINE, the UID and size list, then three batches.
    QCOMPARE(box.commandCount() - afterLogOn, 2 + 3);
    box.signOff();
    QVERIFY(!anyMessageSeen(server.maildir()));
}

void TestImapMailbox::oversizedMessageIsPassedOver()
{
    DovecotServer server;
    const QString why = server.start();
    QVERIFY2(why.isEmpty(), qPrintable(why));
    server.deliver(plainMail(1));
    QByteArray huge;
    const QByteArray line = QByteArray(76, 'A') + "\r\n";
    while (huge.size() < 20 * 1024 * 1024)
        huge += line;
    QVERIFY(huge.size() > MaxMessageBytes);
    server.deliver(plainMail(2, huge));
    server.deliver(plainMail(3));
    ImapMailbox box(account(Security::None, server));
    QVERIFY(box.signOn() && box.fetch());
    QCOMPARE(box.messageCount(), 3);
    QCOMPARE(box.messageText(0).subject, u"message 1"_s);
    const MailText big = box.messageText(1);
    QCOMPARE(big.status.code, Code::TooLarge);
    QVERIFY(big.status.message.french().contains(u"trop volumineux"_s));
    QCOMPARE(box.messageText(2).subject, u"message 3"_s);
}

void TestImapMailbox::logOnErrors()
{
    ImapAccount wrongPassword = account(Security::Tls);
    wrongPassword.password = u"not-the-password"_s;
    ImapMailbox refused(wrongPassword);
    const MailStatus status = refused.signOn();
    QCOMPARE(status.code, Code::AuthenticationFailed);
    QVERIFY(status.message.french().contains(u"mot de passe"_s));
    QCOMPARE(refused.fetch().code, Code::NotSignedOn);

    // A port where nobody listens: the server is down.
    ImapAccount down = account(Security::Tls);
    down.port = 1;
    ImapMailbox nobody(down);
    const MailStatus unreachable = nobody.signOn();
    QCOMPARE(unreachable.code, Code::ConnectionFailed);
    QVERIFY(unreachable.message.french().contains(u"127.0.0.1:1"_s));

    ImapAccount unknown = account(Security::Tls);
    unknown.host = u"no-such-host.invalid"_s;
    QCOMPARE(ImapMailbox(unknown).signOn().code, Code::ConnectionFailed);
}

// A server that takes the connection and never says a word must not hang the reading.
void TestImapMailbox::silentServerTimesOut()
{
    SilentServer server;
    QVERIFY(server.isListening());
    for (const Security security : {Security::Tls, Security::None}) {
        ImapAccount settings = account(security);
        settings.port = server.port();
        settings.timeoutSeconds = 1;
        ImapMailbox box(settings);
        const auto started = std::chrono::steady_clock::now();
        const MailStatus status = box.signOn();
        QVERIFY(!status);
        QVERIFY(status.code == Code::Timeout || status.code == Code::ConnectionFailed);
        QVERIFY(std::chrono::steady_clock::now() - started < std::chrono::seconds(20));
    }
}

// A server that takes the connection and says nothing, with a wait for each answer longer than
// any test: only the log-on's own deadline, or a cancel from another thread, ends the log-on,
// in the TLS greeting or in the wait for the IMAP greeting.
void TestImapMailbox::logOnEndsAtItsDeadlineOrWhenCancelled_data()
{
    QTest::addColumn<Security>("security");
    QTest::addColumn<bool>("cancelled");
    QTest::newRow("IMAPS, deadline") << Security::Tls << false;
    QTest::newRow("plain, deadline") << Security::None << false;
    QTest::newRow("IMAPS, cancelled") << Security::Tls << true;
    QTest::newRow("plain, cancelled") << Security::None << true;
}

void TestImapMailbox::logOnEndsAtItsDeadlineOrWhenCancelled()
{
    QFETCH(Security, security);
    QFETCH(bool, cancelled);
    SilentServer server;
    QVERIFY(server.isListening());

    ImapAccount settings = account(security);
    settings.port = server.port();
    settings.timeoutSeconds = 24 * 3600;
    settings.logOnSeconds = cancelled ? 24 * 3600 : 1;
    ImapMailbox box(settings);
    std::thread canceller;
    if (cancelled)
        canceller = std::thread([&box] {
            QThread::msleep(300);
            box.cancel();
        });
    const MailStatus status = box.signOn();
    if (canceller.joinable())
        canceller.join();
    QCOMPARE(status.code, cancelled ? Code::Cancelled : Code::Timeout);
    if (!cancelled)
        QVERIFY2(status.message.french().contains(u"1 secondes"_s),
                 qPrintable(status.message.french()));
    QCOMPARE(box.fetch().code, Code::NotSignedOn);
}

// Another program expunges three messages of the first batch after the list was read: each
// is told gone, the others are read, and no batch asks for them again.
void TestImapMailbox::goneMessagesAreNotAskedAgain()
{
    DovecotServer server;
    const QString why = server.start();
    QVERIFY2(why.isEmpty(), qPrintable(why));
    const int count = ImapMailbox::BatchMessages + 50;
    for (int i = 1; i <= count; ++i)
        server.deliver(plainMail(i));
    ImapMailbox box(account(Security::None, server));
    QVERIFY(box.signOn() && box.fetch());
    const int afterFetch = box.commandCount();
    const QList<int> expunged = {10, 50, 100};
    for (const int index : expunged) {
        // DovecotServer::deliver names the n-th message "<1700000000 + n>.M<n>.kadrun".
        const QString unique = u"%1.M%2.kadrun"_s.arg(1700000000 + index).arg(index);
        bool removed = false;
        for (const char *sub : {"new", "cur"}) {
            const QDir dir(server.maildir() + u'/' + QLatin1StringView(sub));
            for (const QString &name : dir.entryList({unique + u'*'}, QDir::Files))
                removed = QFile::remove(dir.filePath(name)) || removed;
        }
        QVERIFY2(removed, qPrintable(unique));
    }
    for (int i = 0; i < count; ++i) {
        const MailText text = box.messageText(i);
        if (expunged.contains(i)) {
            QCOMPARE(text.status.code, Code::BadMessage);
            QVERIFY2(text.status.message.french().contains(u"n'est plus sur le serveur"_s),
                     qPrintable(text.status.message.french()));
        } else {
            QVERIFY2(text.status, qPrintable(u"%1: %2"_s.arg(i).arg(text.status.message.french())));
            QCOMPARE(text.subject, u"message %1"_s.arg(i + 1));
        }
    }
    QCOMPARE(box.commandCount() - afterFetch, 2); // two batches, nothing asked twice
}

// An IMAP server that announces a size (RFC822.SIZE) smaller than one message really is, as
// a server with a broken cache does; Dovecot itself refuses to send a body that does not match
// its size. It honours a partial fetch ("BODY.PEEK[]<0.N>") as IMAP says.
class LyingImapServer
{
public:
    explicit LyingImapServer(QList<QByteArray> messages, QList<quint32> announced)
        : m_messages(std::move(messages)), m_announced(std::move(announced))
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof address);
        ::listen(m_listener, 1);
        ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~LyingImapServer()
    {
        ::shutdown(m_listener, SHUT_RDWR);
        m_thread.join();
        ::close(m_listener);
    }
    quint16 port() const { return m_port; }
    qint64 largestBodySent() const { return m_largestSent; }

private:
    void serve()
    {
        const int client = ::accept(m_listener, nullptr, nullptr);
        if (client < 0)
            return;
        const auto say = [client](const QByteArray &text) {
            return ::send(client, text.constData(), size_t(text.size()), MSG_NOSIGNAL) >= 0;
        };
        say("* OK [CAPABILITY IMAP4rev1] ready\r\n");
        QByteArray pending;
        char buffer[4096];
        for (;;) {
            const qsizetype end = pending.indexOf("\r\n");
            if (end < 0) {
                const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
                if (got <= 0)
                    break;
                pending.append(buffer, got);
                continue;
            }
            const QByteArray line = pending.left(end);
            pending.remove(0, end + 2);
            const QByteArray tag = line.left(line.indexOf(' '));
            const QByteArray command = line.mid(tag.size() + 1).toUpper();
            QByteArray answer;
            if (command.startsWith("EXAMINE")) {
                answer = "* " + QByteArray::number(m_messages.size()) +
                         " EXISTS\r\n* OK [UIDVALIDITY 1] ok\r\n";
            } else if (command.startsWith("UID FETCH") && command.contains("RFC822.SIZE")) {
                for (int i = 0; i < m_messages.size(); ++i)
                    answer += "* " + QByteArray::number(i + 1) + " FETCH (UID " +
                              QByteArray::number(i + 1) + " RFC822.SIZE " +
                              QByteArray::number(m_announced[i]) + ")\r\n";
            } else if (command.startsWith("UID FETCH")) {
                qint64 limit = -1;
                if (const qsizetype partial = command.indexOf("]<0."); partial >= 0)
                    limit = command.mid(partial + 4, command.indexOf('>', partial) - partial - 4)
                                .toLongLong();
                for (int i = 0; i < m_messages.size(); ++i) {
                    const QByteArray body = limit < 0 ? m_messages[i] : m_messages[i].left(limit);
                    m_largestSent = qMax(m_largestSent.load(), qint64(body.size()));
                    answer += "* " + QByteArray::number(i + 1) + " FETCH (UID " +
                              QByteArray::number(i + 1) + " BODY[]" +
                              (limit < 0 ? QByteArray() : QByteArray("<0>")) + " {" +
                              QByteArray::number(body.size()) + "}\r\n" + body + ")\r\n";
                }
            } else if (command.startsWith("LOGOUT")) {
                answer = "* BYE\r\n";
            }
            if (!say(answer + tag + " OK done\r\n") || command.startsWith("LOGOUT"))
                break;
        }
        ::close(client);
    }

    QList<QByteArray> m_messages;
    QList<quint32> m_announced;
    int m_listener = -1;
    quint16 m_port = 0;
    std::atomic<qint64> m_largestSent{0};
    std::thread m_thread;
};

// The second message comes 4 MB long where 100 bytes were announced: it is cut off at the
// announced size with a clear message, and the others are read.
void TestImapMailbox::bodyLargerThanAnnouncedIsCutOff()
{
    const QList<QByteArray> messages = {
        plainMail(1), plainMail(2, QByteArray(4 * 1024 * 1024, 'x') + "\r\n"), plainMail(3)};
    LyingImapServer server(messages,
                           {quint32(messages[0].size()), 100, quint32(messages[2].size())});
    ImapAccount settings = account(Security::None);
    settings.port = server.port();
    ImapMailbox box(settings);
    QVERIFY(box.signOn() && box.fetch());
    QCOMPARE(box.messageCount(), 3);
    QCOMPARE(box.messageText(0).subject, u"message 1"_s);
    const MailText big = box.messageText(1);
    QCOMPARE(big.status.code, Code::TooLarge);
    QVERIFY2(big.status.message.french().contains(u"100 octets"_s),
             qPrintable(big.status.message.french()));
    QVERIFY(big.status.message.french().contains(u"coup\u00E9"_s));
    QCOMPARE(box.messageText(2).subject, u"message 3"_s);
    box.signOff();
    // Nothing near the real size came down.
    QVERIFY(server.largestBodySent() < 1024);
}

// The server goes away between two batches: the next body gives a clear error at once,
// and so does every later one, without waiting for the timeout again.
void TestImapMailbox::connectionCutDuringTheReading()
{
    auto server = std::make_unique<DovecotServer>();
    const QString why = server->start();
    QVERIFY2(why.isEmpty(), qPrintable(why));
    const int batch = ImapMailbox::BatchMessages;
    for (int i = 1; i <= batch + 50; ++i)
        server->deliver(plainMail(i));
    ImapMailbox box(account(Security::Tls, *server));
    QVERIFY(box.signOn() && box.fetch());
    QVERIFY(box.messageText(0).status);
    server->stop();
    QVERIFY(box.messageText(batch - 1).status); // still in the first batch
    const MailText lost = box.messageText(batch);
    QCOMPARE(lost.status.code, Code::ConnectionFailed);
    QVERIFY(lost.status.message.french().contains(u"coup\u00E9e"_s));
    QCOMPARE(box.messageText(batch + 1).status.code, Code::ConnectionFailed);
    box.signOff();
}

QTEST_GUILESS_MAIN(TestImapMailbox)
#include "tst_imapmailbox.moc"

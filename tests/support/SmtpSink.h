/*
 * Runs a real SMTP server as a child python3 process on a loopback port, and lets a test read back
 * what it stored. start() picks a free port and builds either aiosmtpd's own command line or the
 * arguments of the embedded script; for the TLS modes it first makes the certificate with openssl.
 * It then launches python3 with a parent-death signal and polls the port until a connection
 * succeeds or the process ends. messages() reads the Maildir's new and cur folders, fingerprint()
 * hashes cert.pem, and stop() terminates and then kills the process; the destructor also calls
 * stop(). All files live in one QTemporaryDir that the object owns, so each sink has a folder of
 * its own.
 */
#pragma once

// A real SMTP server for the tests (aiosmtpd, package python3-aiosmtpd), on a free loopback
// port, storing every message it accepts as a file of a Maildir in a temporary folder.
// Plain: aiosmtpd's own command line. The other modes run a small aiosmtpd script: SMTPS
// or STARTTLS with a certificate made at start by openssl for the name "localhost" (either
// self-signed, or signed by a test authority of its own that a test may name in
// SSL_CERT_FILE), an optional log-on, and a refusal of every recipient whose address
// starts with "refuse".

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

class SmtpSink
{
public:
    // The only log-on the script accepts. These are passed to it as its last two arguments, so a
    // test gives its client the same two values.
    static constexpr const char *User = "vendeur";
    static constexpr const char *Password = "s3cret-smtp";

    // Plain runs aiosmtpd's command line with no log-on. The other three run Script, whose factory
    // always sets auth_required, so even PlainWithLogOn demands a log-on over cleartext
    // (auth_require_tls is false).
    enum class Mode
    {
        Plain,
        Smtps,
        StartTls,
        PlainWithLogOn
    };
    // Read only by the TLS modes. SignedByTestAuthority also writes ca.pem, whose path
    // authorityFile() returns.
    enum class Certificate
    {
        SelfSigned,
        SignedByTestAuthority
    };

    SmtpSink() = default;
    ~SmtpSink() { stop(); }
    SmtpSink(const SmtpSink &) = delete;
    SmtpSink &operator=(const SmtpSink &) = delete;

    // Empty on success, else why the server could not start.
    QString start(Mode mode = Mode::Plain, Certificate certificate = Certificate::SelfSigned)
    {
        // Without the temporary folder there is nowhere for the Maildir or the certificate files.
        if (!m_dir.isValid())
            return u"no temporary folder"_s;
        if (!QFile::exists(QString::fromLatin1(Python)))
            return u"/usr/bin/python3 is missing"_s;
        // The port is chosen before the server runs and handed to it as an argument; each call to
        // start() picks a new one.
        m_port = freePort();
        QStringList arguments;
        if (mode == Mode::Plain) {
            arguments = {u"-m"_s,
                         u"aiosmtpd"_s,
                         u"-n"_s,
                         u"-l"_s,
                         u"127.0.0.1:%1"_s.arg(m_port),
                         u"-c"_s,
                         u"aiosmtpd.handlers.Mailbox"_s,
                         maildir()};
        } else {
            const bool tls = mode == Mode::Smtps || mode == Mode::StartTls;
            if (tls) {
                // The certificate must exist before the script calls load_cert_chain.
                // PlainWithLogOn makes none, yet still receives the cert and key paths so that
                // every argument slot is filled.
                if (QString why = makeCertificate(certificate); !why.isEmpty())
                    return why;
            }
            const char *name = mode == Mode::Smtps      ? "smtps"
                               : mode == Mode::StartTls ? "starttls"
                                                        : "plain";
            // These are positional and must match the script's unpacking of sys.argv[1:8]: port,
            // maildir, mode, cert, key, user, password.
            arguments = {u"-c"_s,
                         QString::fromLatin1(Script),
                         QString::number(m_port),
                         maildir(),
                         QString::fromLatin1(name),
                         path(u"cert.pem"_s),
                         path(u"key.pem"_s),
                         QString::fromLatin1(User),
                         QString::fromLatin1(Password)};
        }
        // Channels are merged so that the failure message below and output() show the server's
        // errors and Python tracebacks in one stream.
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        // A test that crashes leaves no server behind.
        m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        m_process.start(QString::fromLatin1(Python), arguments);
        if (!m_process.waitForStarted())
            return u"python3 does not start: "_s + m_process.errorString();
        // Polls up to 100 times at 100 ms, about ten seconds. The loop leaves early if python3
        // exits, for instance when the module cannot be imported, so its output is returned at
        // once.
        for (int i = 0; i < 100; ++i) {
            if (accepts(m_port))
                return {};
            if (m_process.state() != QProcess::Running)
                break;
            QThread::msleep(100);
        }
        return u"the SMTP sink does not listen: "_s + QString::fromLocal8Bit(m_process.readAll());
    }

    void stop()
    {
        // A sink that was never started, or is already stopped, returns here. That makes the
        // destructor's call do nothing after an explicit stop().
        if (m_process.state() == QProcess::NotRunning)
            return;
        // Sends SIGTERM first, then SIGKILL if the process is still running after five seconds.
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    quint16 port() const { return m_port; }
    QString maildir() const { return path(u"Maildir"_s); }
    QString authorityFile() const { return path(u"ca.pem"_s); }
    QString output() { return QString::fromLocal8Bit(m_process.readAll()); }

    // The messages received so far, oldest first.
    QList<QByteArray> messages() const
    {
        QList<QByteArray> found;
        // All of new is read before cur. Within each folder, QDir::Time sorts newest first and
        // Reversed flips that, so files come out oldest first by modification time.
        for (const char *sub : {"new", "cur"}) {
            QDir folder(maildir() + u'/' + QLatin1StringView(sub));
            for (const QFileInfo &info :
                 folder.entryInfoList(QDir::Files, QDir::Time | QDir::Reversed)) {
                QFile file(info.filePath());
                if (file.open(QIODevice::ReadOnly))
                    found << file.readAll();
            }
        }
        return found;
    }

    // The SHA-256 of the certificate's DER bytes, in lower-case hexadecimal.
    QString fingerprint() const
    {
        QFile file(path(u"cert.pem"_s));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QByteArray base64;
        // Drops the armour lines that start with dashes and joins the base64 body, so the hash
        // covers the DER bytes. An unreadable cert.pem gives an empty string.
        for (const QByteArray &line : file.readAll().split('\n')) {
            if (!line.startsWith("-----"))
                base64 += line.trimmed();
        }
        return QString::fromLatin1(
            QCryptographicHash::hash(QByteArray::fromBase64(base64), QCryptographicHash::Sha256)
                .toHex());
    }

    // A free loopback port, for a test that needs one where nothing listens.
    static quint16 freePort()
    {
        // Binding port 0 lets the system pick an unused port, which getsockname then reports. The
        // socket is closed at once, so nothing listens on that port afterwards.
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = loopback(0);
        socklen_t length = sizeof address;
        ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length);
        ::close(fd);
        return ntohs(address.sin_port);
    }

private:
    // start() checks that this path exists before anything else, and runs both the aiosmtpd module
    // and the script with it.
    static constexpr const char *Python = "/usr/bin/python3";
    // argv: port maildir mode(smtps|starttls|plain) cert key user password
    static constexpr const char *Script = R"(
import asyncio, ssl, sys
from aiosmtpd.handlers import Mailbox
from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

port, maildir, mode, cert, key, user, password = sys.argv[1:8]

class Handler(Mailbox):
    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.startswith("refuse"):
            return "550 5.1.1 <%s>: recipient refused" % address
        envelope.rcpt_tos.append(address)
        return "250 OK"

def authenticator(server, session, envelope, mechanism, auth_data):
    ok = isinstance(auth_data, LoginPassword) and auth_data.login == user.encode() \
        and auth_data.password == password.encode()
    return AuthResult(success=ok, handled=False)

context = None
if mode in ("smtps", "starttls"):
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
handler = Handler(maildir)

def factory():
    options = dict(authenticator=authenticator, auth_required=True, auth_require_tls=False)
    if mode == "starttls":
        options.update(tls_context=context, require_starttls=True)
    return SMTP(handler, hostname="localhost", **options)

loop = asyncio.new_event_loop()
asyncio.set_event_loop(loop)
server = loop.run_until_complete(loop.create_server(
    factory, host="127.0.0.1", port=int(port), ssl=context if mode == "smtps" else None))
loop.run_forever()
)";

    QString path(const QString &name) const { return m_dir.path() + u'/' + name; }

    QString makeCertificate(Certificate certificate)
    {
        // Shared by both openssl req runs: a new unencrypted (-nodes) 2048-bit RSA key and a
        // certificate valid for two days.
        const QStringList key = {u"-newkey"_s, u"rsa:2048"_s, u"-nodes"_s, u"-days"_s, u"2"_s};
        // The server certificate names localhost both as CN and as subjectAltName, the name a TLS
        // client matches against.
        QStringList server = QStringList{u"req"_s, u"-x509"_s} + key +
                             QStringList{u"-subj"_s,   u"/CN=localhost"_s,
                                         u"-addext"_s, u"subjectAltName=DNS:localhost"_s,
                                         u"-keyout"_s, path(u"key.pem"_s),
                                         u"-out"_s,    path(u"cert.pem"_s)};
        if (certificate == Certificate::SignedByTestAuthority) {
            const QString why =
                run(QStringList{u"req"_s, u"-x509"_s} + key +
                    QStringList{u"-subj"_s, u"/CN=Kadrun test authority"_s, u"-keyout"_s,
                                path(u"ca.key"_s), u"-out"_s, authorityFile()});
            if (!why.isEmpty())
                return why;
            // With -CA and -CAkey, req -x509 signs the server certificate with the authority's key
            // instead of self-signing it, so the authority must be made first.
            server << u"-CA"_s << authorityFile() << u"-CAkey"_s << path(u"ca.key"_s);
        }
        return run(server);
    }

    // Waits up to 30 seconds. A timeout, a crash or a non-zero exit returns openssl's merged
    // output as the reason; an empty string means success.
    static QString run(const QStringList &arguments)
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(u"openssl"_s, arguments);
        if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
            process.exitCode() != 0)
            return u"openssl failed: "_s + QString::fromLocal8Bit(process.readAll());
        return {};
    }

    static sockaddr_in loopback(quint16 port)
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return address;
    }

    // True once something accepts a TCP connection on the loopback port; start() uses it as its
    // readiness probe.
    static bool accepts(quint16 port)
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        const sockaddr_in address = loopback(port);
        const bool connected =
            ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
        ::close(fd);
        return connected;
    }

    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
};

#pragma once

// A real Dovecot IMAP server for the tests, started from a configuration of its own in a
// temporary folder, listening on two free loopback ports: plain IMAP (which offers STARTTLS)
// and IMAPS. Its certificate is made at start with openssl, for the name "localhost": either
// self-signed, or signed by a test authority of its own (authorityFile()), which a test may
// name in SSL_CERT_FILE so that OpenSSL trusts it as it trusts the system's authorities.
// As root (CI), Dovecot's own users run it and own the Maildir; otherwise the current user.

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <arpa/inet.h>
#include <grp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

class DovecotServer
{
public:
    static constexpr const char *User = "vendeur";
    static constexpr const char *Password = "s3cret-test";

    DovecotServer() { m_dir.setAutoRemove(true); }
    ~DovecotServer() { stop(); }
    DovecotServer(const DovecotServer &) = delete;
    DovecotServer &operator=(const DovecotServer &) = delete;

    enum class Certificate
    {
        SelfSigned,
        SignedByTestAuthority,
        ClientOnly, // self-signed, for TLS clients only (extended key usage clientAuth)
    };

    // Empty on success, else why the server could not start.
    QString start(Certificate certificate = Certificate::SelfSigned)
    {
        if (!m_dir.isValid())
            return u"no temporary folder"_s;
        const QString dovecot = program("dovecot");
        if (dovecot.isEmpty())
            return u"dovecot is not installed (package dovecot-imapd)"_s;
        // Dovecot's own users must be able to walk into it when the test runs as root.
        QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                                QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                QFileDevice::ExeOther);
        for (const char *sub :
             {"run", "state", "home", "Maildir/cur", "Maildir/new", "Maildir/tmp"})
            QDir().mkpath(path(QString::fromLatin1(sub)));
        if (QString why = makeCertificate(certificate); !why.isEmpty())
            return why;
        m_imapPort = freePort();
        m_imapsPort = freePort();
        writeConfig();
        if (QString why = run(dovecot, {u"-c"_s, config()}); !why.isEmpty())
            return why + u"\n"_s + log();
        m_started = true;
        // Dovecot goes to the background before its listeners take connections.
        for (int i = 0; i < 100; ++i) {
            if (accepts(m_imapPort) && accepts(m_imapsPort))
                return {};
            QThread::msleep(100);
        }
        return u"dovecot does not listen:\n"_s + log();
    }

    // Stops the server and its processes, open connections included (they are cut).
    void stop()
    {
        if (!m_started)
            return;
        QFile pidFile(path(u"run/master.pid"_s));
        const pid_t master =
            pidFile.open(QIODevice::ReadOnly) ? pid_t(pidFile.readAll().trimmed().toInt()) : 0;
        const QList<pid_t> children = childrenOf(master);
        run(program("doveadm"), {u"-c"_s, config(), u"stop"_s});
        for (int i = 0; master > 0 && i < 100 && ::kill(master, 0) == 0; ++i)
            QThread::msleep(100);
        // The master leaves a connection's processes to end by themselves; a test that cuts
        // the connection needs them gone now.
        for (const pid_t child : children)
            ::kill(child, SIGKILL);
        m_started = false;
    }

    quint16 imapPort() const { return m_imapPort; }
    quint16 imapsPort() const { return m_imapsPort; }
    QString maildir() const { return path(u"Maildir"_s); }
    QString authorityFile() const { return path(u"ca.pem"_s); }
    QString log() const
    {
        QFile file(path(u"dovecot.log"_s));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // The SHA-256 of the certificate's DER bytes, in lower-case hexadecimal.
    QString fingerprint() const
    {
        QFile file(path(u"cert.pem"_s));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QByteArray base64;
        for (const QByteArray &line : file.readAll().split('\n')) {
            if (!line.startsWith("-----"))
                base64 += line.trimmed();
        }
        return QString::fromLatin1(
            QCryptographicHash::hash(QByteArray::fromBase64(base64), QCryptographicHash::Sha256)
                .toHex());
    }

    // Delivers a message into the Maildir's "new" folder; Dovecot sees it at the next fetch.
    // Names start with a growing delivery time, so that they sort in the order of delivery.
    void deliver(const QByteArray &message)
    {
        const QString name = u"%1.M%2.kadrun"_s.arg(1700000000 + m_delivered).arg(m_delivered);
        ++m_delivered;
        const QString target = maildir() + u"/new/"_s + name;
        QFile file(target);
        if (file.open(QIODevice::WriteOnly))
            file.write(message);
        file.close();
        const passwd *owner = isRoot() ? ::getpwnam("dovecot") : nullptr;
        if (owner &&
            ::chown(QFile::encodeName(target).constData(), owner->pw_uid, owner->pw_gid) != 0)
            qWarning("cannot give %s to dovecot", qPrintable(target));
    }

private:
    static bool isRoot() { return ::geteuid() == 0; }

    static QString program(const char *name)
    {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!found.isEmpty())
            return found;
        return QStandardPaths::findExecutable(QString::fromLatin1(name),
                                              {u"/usr/sbin"_s, u"/sbin"_s});
    }

    QString path(const QString &name) const { return m_dir.path() + u'/' + name; }
    QString config() const { return path(u"dovecot.conf"_s); }

    // The server's certificate names "localhost" only, not its address.
    QString makeCertificate(Certificate certificate)
    {
        const QStringList key = {u"-newkey"_s, u"rsa:2048"_s, u"-nodes"_s, u"-days"_s, u"2"_s};
        QStringList server = QStringList{u"req"_s, u"-x509"_s} + key +
                             QStringList{u"-subj"_s,   u"/CN=localhost"_s,
                                         u"-addext"_s, u"subjectAltName=DNS:localhost"_s,
                                         u"-keyout"_s, path(u"key.pem"_s),
                                         u"-out"_s,    path(u"cert.pem"_s)};
        if (certificate == Certificate::ClientOnly)
            server << u"-addext"_s << u"extendedKeyUsage=clientAuth"_s;
        if (certificate == Certificate::SignedByTestAuthority) {
            const QString why =
                run(u"openssl"_s,
                    QStringList{u"req"_s, u"-x509"_s} + key +
                        QStringList{u"-subj"_s, u"/CN=Kadrun test authority"_s, u"-keyout"_s,
                                    path(u"ca.key"_s), u"-out"_s, authorityFile()});
            if (!why.isEmpty())
                return why;
            server << u"-CA"_s << authorityFile() << u"-CAkey"_s << path(u"ca.key"_s);
        }
        return run(u"openssl"_s, server);
    }

    static QList<pid_t> childrenOf(pid_t parent)
    {
        QList<pid_t> children;
        if (parent <= 0)
            return children;
        const QStringList entries = QDir(u"/proc"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString &entry : entries) {
            bool isPid = false;
            const pid_t pid = entry.toInt(&isPid);
            QFile stat(u"/proc/%1/stat"_s.arg(entry));
            if (!isPid || !stat.open(QIODevice::ReadOnly))
                continue;
            // "pid (name) state ppid ...": the name may hold blanks, the last ")" ends it.
            const QByteArray text = stat.readAll();
            const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
            if (fields.size() > 1 && fields[1].toInt() == parent)
                children << pid;
        }
        return children;
    }

    static sockaddr_in loopback(quint16 port)
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return address;
    }

    // A port the system has just handed out and nobody holds.
    static quint16 freePort()
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = loopback(0);
        socklen_t length = sizeof address;
        ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length);
        ::close(fd);
        return ntohs(address.sin_port);
    }

    static bool accepts(quint16 port)
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        const sockaddr_in address = loopback(port);
        const bool connected =
            ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
        ::close(fd);
        return connected;
    }

    static QString run(const QString &name, const QStringList &arguments)
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(name, arguments);
        if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
            process.exitCode() != 0)
            return u"%1 failed: %2"_s.arg(name, QString::fromLocal8Bit(process.readAll()));
        return {};
    }

    void writeConfig()
    {
        QString users;
        QString owner;
        if (isRoot()) {
            // The login processes refuse to run as root.
            users = u"default_login_user = dovenull\n"
                    "default_internal_user = dovecot\n"
                    "default_internal_group = dovecot\n"_s;
            owner = u"uid=dovecot gid=dovecot"_s;
            run(u"chown"_s, {u"-R"_s, u"dovecot:dovecot"_s, maildir(), path(u"home"_s)});
        } else {
            const passwd *me = ::getpwuid(::getuid());
            const QString name =
                me ? QString::fromLocal8Bit(me->pw_name) : qEnvironmentVariable("USER");
            const group *mine = ::getgrgid(::getgid());
            users = u"default_login_user = %1\ndefault_internal_user = %1\n"
                    "default_internal_group = %2\n"_s.arg(
                        name, mine ? QString::fromLocal8Bit(mine->gr_name) : name);
            owner = u"uid=%1 gid=%2"_s.arg(::getuid()).arg(::getgid());
        }
        const QString text =
            u"base_dir = %1/run\n"
            "state_dir = %1/state\n"
            "log_path = %1/dovecot.log\n"
            "listen = 127.0.0.1\n"
            "protocols = imap\n"
            "ssl = yes\n"
            "ssl_cert = <%1/cert.pem\n"
            "ssl_key = <%1/key.pem\n"
            "disable_plaintext_auth = no\n"
            "auth_mechanisms = plain login\n"
            "first_valid_uid = 1\n"
            "%2"
            "passdb {\n  driver = static\n  args = password=%3\n}\n"
            "userdb {\n  driver = static\n  args = %4 home=%1/home mail=maildir:%1/Maildir\n}\n"
            "service imap-login {\n  chroot =\n"
            "  inet_listener imap {\n    port = %5\n  }\n"
            "  inet_listener imaps {\n    port = %6\n    ssl = yes\n  }\n}\n"
            "service anvil {\n  chroot =\n}\n"_s
                .arg(m_dir.path(), users, QString::fromLatin1(Password), owner)
                .arg(m_imapPort)
                .arg(m_imapsPort);
        QFile file(config());
        if (file.open(QIODevice::WriteOnly))
            file.write(text.toUtf8());
    }

    QTemporaryDir m_dir;
    quint16 m_imapPort = 0;
    quint16 m_imapsPort = 0;
    int m_delivered = 0;
    bool m_started = false;
};

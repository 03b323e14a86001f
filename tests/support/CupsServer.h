#pragma once

// A real CUPS scheduler for the tests, from a configuration of its own in a temporary
// folder, on a free loopback port and a socket in that folder; clients (lp, lpadmin, Qt
// through libcups) find it once CUPS_SERVER names the socket (useEnvironment()). Its PDF
// queues (printer-driver-cups-pdf) write each job into the submitting user's ~/PDF, which
// the cups-pdf backend does as root only: the tests that print run as root (CI does). The
// scheduler keeps each job's document as it received it (lastJobDocument()).

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

class CupsServer
{
public:
    CupsServer() = default;
    ~CupsServer() { stop(); }
    CupsServer(const CupsServer &) = delete;
    CupsServer &operator=(const CupsServer &) = delete;

    static bool isRoot() { return ::geteuid() == 0; }

    // Empty on success, else why the scheduler could not start.
    QString start()
    {
        if (!m_dir.isValid())
            return u"no temporary folder"_s;
        const QString cupsd = QStandardPaths::findExecutable(u"cupsd"_s, {u"/usr/sbin"_s});
        if (cupsd.isEmpty())
            return u"cupsd is not installed (package cups)"_s;
        // The filters and backends run as the scheduler's own user: the folder is theirs to walk.
        QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                                QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                QFileDevice::ExeOther);
        for (const char *sub : {"spool", "spool/tmp", "cache", "state", "log", "ppd"})
            QDir().mkpath(path(QString::fromLatin1(sub)));
        write(u"cupsd.conf"_s,
              u"Listen 127.0.0.1:%1\nListen %2\nWebInterface No\n"
              "DefaultAuthType None\nLogLevel warn\nPreserveJobFiles Yes\n"
              "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"_s.arg(freePort())
                  .arg(socket()));
        write(u"cups-files.conf"_s,
              u"ServerRoot %1\nRequestRoot %1/spool\nCacheDir %1/cache\nStateDir %1/state\n"
              "TempDir %1/spool/tmp\nAccessLog %1/log/access_log\nErrorLog %1/log/error_log\n"
              "PageLog %1/log/page_log\n"_s.arg(m_dir.path()));
        m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
        m_cupsd.start(
            cupsd, {u"-f"_s, u"-c"_s, path(u"cupsd.conf"_s), u"-s"_s, path(u"cups-files.conf"_s)});
        if (!m_cupsd.waitForStarted(10000))
            return u"cupsd does not start: "_s + m_cupsd.errorString();
        for (int i = 0; i < 100; ++i) {
            if (run(u"lpstat"_s, {u"-r"_s}).isEmpty())
                return {};
            if (m_cupsd.state() == QProcess::NotRunning)
                break;
            QThread::msleep(100);
        }
        return u"cupsd does not answer: "_s + QString::fromLocal8Bit(m_cupsd.readAll()) + log();
    }

    // Ends the scheduler (its own process, by its id).
    void stop()
    {
        if (m_cupsd.state() == QProcess::NotRunning)
            return;
        m_cupsd.terminate();
        if (!m_cupsd.waitForFinished(10000))
            m_cupsd.kill();
        m_cupsd.waitForFinished(5000);
    }

    // The scheduler's socket: the value of CUPS_SERVER for its clients.
    QString socket() const { return path(u"cups.sock"_s); }
    // Sends this process's CUPS clients (Qt, libcups) and the commands it starts there.
    void useEnvironment() const { qputenv("CUPS_SERVER", QFile::encodeName(socket())); }

    // A cups-pdf queue that takes jobs; with makeDefault, the print system's default printer.
    QString addPdfQueue(const QString &name, bool makeDefault)
    {
        // A scheduler that has just answered lpstat may still drop the first connection
        // ("Bad file descriptor" on a loaded machine): the queue is asked for a few times.
        QString why;
        for (int attempt = 0; attempt < 5; ++attempt) {
            why = run(u"lpadmin"_s, {u"-p"_s, name, u"-E"_s, u"-v"_s, u"cups-pdf:/"_s, u"-P"_s,
                                     u"/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"_s});
            if (why.isEmpty() || !why.contains(u"Unable to connect"_s))
                break;
            QThread::msleep(200);
        }
        if (why.isEmpty() && makeDefault)
            why = run(u"lpadmin"_s, {u"-d"_s, name});
        return why;
    }

    // Runs a CUPS command against this scheduler; empty on success, else what it said.
    QString run(const QString &command, const QStringList &arguments) const
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"CUPS_SERVER"_s, socket());
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(command, arguments);
        if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
            process.exitCode() != 0)
            return u"%1 %2 failed: %3"_s.arg(command, arguments.join(u' '),
                                             QString::fromLocal8Bit(process.readAll()));
        return {};
    }

    // Whether every job has left the queues (printed or cancelled).
    bool idle() const
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"CUPS_SERVER"_s, socket());
        process.setProcessEnvironment(environment);
        process.start(u"lpstat"_s, {u"-o"_s});
        return process.waitForFinished(30000) && process.exitCode() == 0 &&
               process.readAllStandardOutput().trimmed().isEmpty();
    }

    // Where cups-pdf writes the jobs of this process's user (from the password database).
    static QString pdfFolder()
    {
        const passwd *user = ::getpwuid(::geteuid());
        return user ? QString::fromLocal8Bit(user->pw_dir) + u"/PDF"_s : QString();
    }

    // The files of pdfFolder() and their times, to tell a new job's file from older ones.
    static QHash<QString, QDateTime> pdfFiles()
    {
        QHash<QString, QDateTime> files;
        const QFileInfoList entries = QDir(pdfFolder()).entryInfoList(QDir::Files);
        for (const QFileInfo &entry : entries)
            files.insert(entry.absoluteFilePath(), entry.lastModified());
        return files;
    }

    // The document of the last job as the scheduler received it (kept: PreserveJobFiles).
    QString lastJobDocument() const
    {
        const QFileInfoList files =
            QDir(path(u"spool"_s)).entryInfoList({u"d*"_s}, QDir::Files, QDir::Name);
        return files.isEmpty() ? QString() : files.last().absoluteFilePath();
    }

    QString log() const
    {
        QFile file(path(u"log/error_log"_s));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private:
    QString path(const QString &name) const { return m_dir.path() + u'/' + name; }

    void write(const QString &name, const QString &text) const
    {
        QFile file(path(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(text.toUtf8());
    }

    // A port the system has just handed out and nobody holds.
    static quint16 freePort()
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length);
        ::close(fd);
        return ntohs(address.sin_port);
    }

    QTemporaryDir m_dir;
    QProcess m_cupsd;
};

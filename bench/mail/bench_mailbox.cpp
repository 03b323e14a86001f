// Mailbox reading, reviews excluded: messages read, decoded and given to the recogniser per
// second from a local mbox and Maildir of 10,000 messages (one in twenty a notification);
// an IMAP inbox of 5,000 messages on a loopback Dovecot (total time and IMAP commands);
// the peak memory of reading a 100 MB and a 1 GB mbox, each in a process of its own; the
// check of the shop's signature (DKIM) over a Maildir of 10,000 signed messages, keys from
// a local file: every message checked, then the reading that checks the notifications.
//   bench_mailbox                 all of it
//   bench_mailbox --signatures    the signature check only
//   bench_mailbox --read FILE     (internal) reads one mbox and prints its peak memory
#include "DkimSigner.h"
#include "DovecotServer.h"
#include "ImapMailbox.h"
#include "LocalMailbox.h"
#include "NotificationReading.h"
#include "OrderMailParser.h"
#include "SenderCheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <tuple>

using namespace Qt::StringLiterals;

namespace {

QByteArray fixture(const char *name)
{
    QFile file(QString::fromUtf8(KADRUN_MAIL_FIXTURES "/") + QLatin1StringView(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(file.fileName()));
    return file.readAll();
}

// Message i: every twentieth a notification (French or English), the others ordinary mail
// of a few kilobytes, some quoted-printable, some multipart with an HTML part.
QByteArray message(int i)
{
    static const QByteArray french = fixture("notification-fr.eml");
    static const QByteArray english = fixture("notification-en.eml");
    const QByteArray headers = "From: someone" + QByteArray::number(i % 97) +
                               "@example.com\r\n"
                               "To: seller@example.com\r\nDate: Mon, 1 Jan 2024 10:00:00 +0100\r\n"
                               "Message-ID: <" +
                               QByteArray::number(i) + "@example.com>\r\n";
    if (i % 20 == 0)
        return headers + "Subject: Commande\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n" +
               (i % 40 == 0 ? french : english);
    QByteArray text;
    while (text.size() < 2500)
        text += "Bonjour, voici les nouvelles de la semaine : le projet avance, la r=C3=A9union "
                "est mardi.\r\nA bient=C3=B4t.\r\n";
    if (i % 3 == 0)
        return headers + "Subject: Nouvelles " + QByteArray::number(i) +
               "\r\nMIME-Version: 1.0\r\nContent-Type: multipart/alternative; "
               "boundary=\"b\"\r\n\r\n"
               "--b\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: "
               "quoted-printable\r\n\r\n" +
               text +
               "\r\n--b\r\nContent-Type: text/html; "
               "charset=utf-8\r\n\r\n<p>Bonjour</p>\r\n--b--\r\n";
    return headers + "Subject: Nouvelles " + QByteArray::number(i) +
           "\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: "
           "quoted-printable\r\n\r\n" +
           text;
}

QByteArray mboxEntry(int i)
{
    return "From someone@example.com Mon Jan  1 10:00:00 2024\n" +
           QByteArray(message(i)).replace("\r\n", "\n") + "\n";
}

// Reads every message as the mailbox reading does, reviews excluded.
struct Reading
{
    qint64 messages = 0;
    qint64 recognised = 0;
    qint64 failed = 0;
    double seconds = 0;
};

// Read as the import reads an inbox; with a verifier, each notification's signature is
// checked as the reading does.
Reading readAll(MailClient &client, const DkimVerifier *verifier = nullptr,
                qint64 *verified = nullptr)
{
    Reading reading;
    NotificationReading notifications(
        verifier ? std::shared_ptr<const DkimVerifier>(verifier, [](const DkimVerifier *) {})
                 : nullptr);
    QElapsedTimer timer;
    timer.start();
    if (const MailStatus on = client.signOn(); !on)
        qFatal("%s", qPrintable(on.message.french()));
    if (const MailStatus fetched = client.fetch(); !fetched)
        qFatal("%s", qPrintable(fetched.message.french()));
    for (qsizetype i = 0; i < client.messageCount(); ++i) {
        IncomingMail mail;
        mail.form = IncomingMail::Form::Message;
        mail.status = client.rawMessage(i, mail.bytes);
        const OrderCandidate candidate = notifications.read(mail);
        ++reading.messages;
        if (!candidate.unreadable.isEmpty())
            ++reading.failed;
        else if (candidate.isOrder()) {
            ++reading.recognised;
            if (candidate.sender.verdict == SenderVerdict::Verified && verified)
                ++*verified;
        }
    }
    client.signOff();
    reading.seconds = timer.nsecsElapsed() / 1e9;
    return reading;
}

void print(const char *what, const Reading &reading)
{
    std::printf(
        "%-34s %7lld messages, %5lld recognised, %lld unreadable: %.2f s, %8.0f messages/s\n", what,
        static_cast<long long>(reading.messages), static_cast<long long>(reading.recognised),
        static_cast<long long>(reading.failed), reading.seconds,
        reading.messages / reading.seconds);
}

// The process's own peak resident memory (VmHWM); unlike getrusage's, it starts afresh
// with the program, not with the process that started it.
long peakKilobytes()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

void localMailboxes(const QTemporaryDir &dir)
{
    const QString mbox = dir.filePath(u"Inbox"_s);
    QFile file(mbox);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(mbox));
    const QString maildir = dir.filePath(u"Maildir"_s);
    QDir().mkpath(maildir + u"/new"_s);
    QDir().mkpath(maildir + u"/cur"_s);
    for (int i = 0; i < 10000; ++i) {
        file.write(mboxEntry(i));
        QFile single(maildir + u"/cur/%1.M%2.host:2,S"_s.arg(1700000000 + i).arg(i));
        if (!single.open(QIODevice::WriteOnly))
            qFatal("cannot write the Maildir");
        single.write(message(i));
    }
    file.close();
    LocalMailbox box(mbox);
    print("mbox, 10,000 messages", readAll(box));
    LocalMailbox folder(maildir);
    print("Maildir, 10,000 messages", readAll(folder));
}

// 10,000 messages as localMailboxes() writes them, every one signed by the shop's domain.
void signatures(const QTemporaryDir &dir)
{
    const QString maildir = dir.filePath(u"SignedMaildir"_s);
    QDir().mkpath(maildir + u"/new"_s);
    QDir().mkpath(maildir + u"/cur"_s);
    QStringList files;
    for (int i = 0; i < 10000; ++i) {
        const QString path = maildir + u"/cur/%1.M%2.host:2,S"_s.arg(1700000000 + i).arg(i);
        QFile single(path);
        if (!single.open(QIODevice::WriteOnly))
            qFatal("cannot write the Maildir");
        // Stored with LF line ends, as a mail server delivers them.
        single.write(QByteArray(message(i)).replace("\r\n", "\n"));
        files << path;
    }
    DkimSigner signer(dir.filePath(u"dkim"_s));
    signer.publish(u"example.com"_s);
    DkimSigner::Signature signature;
    signature.domain = u"example.com"_s;
    for (qsizetype at = 0; at < files.size(); at += 1000)
        signer.signFiles(files.mid(at, 1000), signature);
    const DkimVerifier verifier({u"example.com"_s, signer.keyFile(), 5});

    QList<QByteArray> raw;
    for (const QString &path : std::as_const(files)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read the Maildir");
        raw << file.readAll();
    }
    QElapsedTimer timer;
    timer.start();
    qint64 verified = 0;
    for (const QByteArray &bytes : std::as_const(raw))
        verified += verifier.verify(bytes).verdict == SenderVerdict::Verified ? 1 : 0;
    const double seconds = timer.nsecsElapsed() / 1e9;
    std::printf("%-34s %7lld messages, %5lld verified: %.2f s, %8.0f messages/s\n",
                "DKIM check, every message", static_cast<long long>(raw.size()),
                static_cast<long long>(verified), seconds, raw.size() / seconds);

    LocalMailbox plain(maildir);
    print("signed Maildir, no check", readAll(plain));
    LocalMailbox checked(maildir);
    verified = 0;
    print("signed Maildir, notifications checked", readAll(checked, &verifier, &verified));
    std::printf("%-34s %7lld notifications verified\n", "", static_cast<long long>(verified));
}

void imap()
{
    DovecotServer server;
    if (const QString why = server.start(); !why.isEmpty())
        qFatal("%s", qPrintable(why));
    for (int i = 0; i < 5000; ++i)
        server.deliver(message(i));
    ImapAccount account;
    account.host = u"127.0.0.1"_s;
    account.user = QString::fromLatin1(DovecotServer::User);
    account.password = QString::fromLatin1(DovecotServer::Password);
    for (const auto &[name, security, port] :
         {std::tuple{"IMAPS, 5,000 messages", ImapAccount::Security::Tls, server.imapsPort()},
          std::tuple{"IMAP, 5,000 messages", ImapAccount::Security::None, server.imapPort()}}) {
        account.security = security;
        account.port = port;
        account.acceptedCertificate =
            AcceptedCertificate::forServer(account.host, account.port, server.fingerprint());
        ImapMailbox box(account);
        print(name, readAll(box));
        std::printf("%-34s %7d IMAP commands (log-on and log-off included)\n", "",
                    box.commandCount());
    }
}

// Writes an mbox of about megabytes MB in /tmp, reads it in a child process, prints the
// child's peak memory. The file goes afterwards.
void memory(int megabytes)
{
    const QString path = u"/tmp/kadrun-bench-%1mb.mbox"_s.arg(megabytes);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    QByteArray chunk;
    for (int i = 0; i < 1000; ++i)
        chunk += mboxEntry(i);
    while (file.size() < qint64(megabytes) * 1024 * 1024)
        file.write(chunk);
    file.close();
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {u"--read"_s, path});
    child.waitForFinished(-1);
    std::printf("%s", child.readAllStandardOutput().constData());
    QFile::remove(path);
}

int readOne(const QString &path)
{
    const long before = peakKilobytes();
    LocalMailbox box(path);
    const Reading reading = readAll(box);
    const qint64 size = QFileInfo(path).size();
    char what[64];
    std::snprintf(what, sizeof what, "mbox of %lld MB",
                  static_cast<long long>(size / (1024 * 1024)));
    print(what, reading);
    std::printf("%-34s peak memory %ld MB (%ld MB before the reading)\n", "",
                peakKilobytes() / 1024, before / 1024);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() == 3 && arguments[1] == u"--read")
        return readOne(arguments[2]);
    QTemporaryDir dir;
    if (arguments.size() == 2 && arguments[1] == u"--signatures") {
        signatures(dir);
        return 0;
    }
    localMailboxes(dir);
    signatures(dir);
    imap();
    memory(100);
    memory(1024);
    return 0;
}

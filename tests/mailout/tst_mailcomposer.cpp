/*
 * Checks how MailComposer starts the user's mail program from a command template without a shell,
 * filling placeholders in braces with the address, subject, file and name. A small shell script
 * stands in for the mail program and writes each argument it gets, NUL-terminated, to a record
 * file in the test's temporary folder. recorded() reads that file back, so each test compares the
 * exact argument list the program saw. init() deletes the record before each test, so a missing
 * record proves the program never ran. The last test checks that compose() returns while the
 * program is still running.
 */
#include "MailComposer.h"
#include "ScratchFolder.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace Qt::StringLiterals;

namespace {

using Code = MailStatus::Code;

} // namespace

class TestMailComposer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void defaultIsTheDesktopComposeCommand();
    void argumentsReachTheProgramUnchanged();
    void placeholdersInsideArguments();
    void refusals_data();
    void refusals();
    void failingProgramIsReported();
    void mailProgramLeftOpenIsNotWaitedFor();

private:
    // A stand-in for the mail program: writes each argument it gets, NUL-terminated, to a file.
    QString writeScript(const QString &name, const QByteArray &tail = {})
    {
        const QString path = m_dir.filePath(name);
        // printf '%s\0' with "$@" writes each argument exactly as received, spaces and quotes
        // included, and ends it with a NUL, which no argument can contain. Whatever tail holds
        // runs after the recording, so a script can fail or wait once its arguments are on disk.
        if (!::writeScript(path, "#!/bin/sh\nprintf '%s\\0' \"$@\" > \"" +
                                     QFile::encodeName(recordPath()) + "\"\n" + tail))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }
    QString recordPath() const { return m_dir.filePath(u"recorded"_s); }
    QStringList recorded() const
    {
        QFile file(recordPath());
        if (!file.open(QIODevice::ReadOnly))
            return {u"<nothing recorded>"_s};
        QStringList arguments;
        const QList<QByteArray> parts = file.readAll().split('\0');
        // Every argument ends in a NUL, so split() leaves one empty part at the end, which i + 1 <
        // size skips. For example, "a\0b\0" splits into "a", "b" and "" and gives two arguments.
        // An empty record splits into one empty part and gives an empty list.
        for (qsizetype i = 0; i + 1 < parts.size(); ++i)
            arguments << QString::fromUtf8(parts[i]);
        return arguments;
    }

    QTemporaryDir m_dir;
    QString m_attachment;
    QString m_recorder;
};

void TestMailComposer::initTestCase()
{
    // A file name that a shell would split and expand.
    m_attachment = m_dir.filePath(u"Licence \"Pro\" $HOME 'été'.txt"_s);
    // The attachment has to exist, because a path that does not exist is refused with NotFound, as
    // the refusals rows show.
    QFile file(m_attachment);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("key");
    m_recorder = writeScript(u"recorder.sh"_s);
}

void TestMailComposer::init()
{
    // With the record gone before each test, refusals() can prove by its absence that the program
    // was never started.
    QFile::remove(recordPath());
}

void TestMailComposer::defaultIsTheDesktopComposeCommand()
{
    QCOMPARE(MailComposer::defaultCommand(),
             u"xdg-email --subject {subject} --attach {file} {address}"_s);
}

// Without a shell, a subject full of a shell's special characters arrives as one argument.
void TestMailComposer::argumentsReachTheProgramUnchanged()
{
    // Only the program name is replaced by the quoted recorder path, so the default template's own
    // arguments are what get checked. The quotes keep the path as one word even if it holds
    // spaces.
    const QString command =
        MailComposer::defaultCommand().replace(u"xdg-email"_s, u"\"%1\""_s.arg(m_recorder));
    const QString subject =
        u"Votre licence ; $(touch /tmp/x) `id` 'n\u00B0 42' \u00AB Pro \u00BB"_s;
    const MailStatus status =
        MailComposer(command).compose(u"client@example.com"_s, subject, m_attachment);
    QVERIFY2(status, qPrintable(status.message.french()));
    QCOMPARE(recorded(), QStringList({u"--subject"_s, subject, u"--attach"_s, m_attachment,
                                      u"client@example.com"_s}));
}

void TestMailComposer::placeholdersInsideArguments()
{
    const QString command =
        u"%1 -compose \"to='{address}',subject='{subject}',attachment='{file}'\" {name}"_s.arg(
            m_recorder);
    QVERIFY(MailComposer(command).compose(u"  a@b.fr "_s, u"S"_s, m_attachment,
                                          u"Jean {file} Dupont"_s));
    QCOMPARE(
        recorded(),
        QStringList({u"-compose"_s, u"to='a@b.fr',subject='S',attachment='%1'"_s.arg(m_attachment),
                     u"Jean {file} Dupont"_s}));
}

void TestMailComposer::refusals_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("says");
    // Each row gives a command, an address, a file, the expected code and text that the French
    // message must contain. An empty command or file is replaced in refusals() by the recorder or
    // the real attachment. The blank " " command is not empty, so it reaches MailComposer
    // unchanged.
    QTest::newRow("missing program")
        << u"no-such-mail-program-here --attach {file}"_s << u"a@b.fr"_s << QString()
        << int(Code::NotFound) << u"no-such-mail-program-here"_s;
    QTest::newRow("missing attachment") << QString() << u"a@b.fr"_s << u"/nowhere/licence.txt"_s
                                        << int(Code::NotFound) << u"/nowhere/licence.txt"_s;
    // An address beginning with "--" could be read by the mail program as an option, so it must be
    // refused with BadMessage.
    QTest::newRow("address like an option")
        << QString() << u"--utf8@x.fr"_s << QString() << int(Code::BadMessage) << u"--utf8@x.fr"_s;
    QTest::newRow("no address") << QString() << u" "_s << QString() << int(Code::BadMessage)
                                << u"adresse"_s;
    QTest::newRow("empty command")
        << u" "_s << u"a@b.fr"_s << QString() << int(Code::NotFound) << u"commande"_s;
}

// Each refusal says why, and the mail program is not started.
void TestMailComposer::refusals()
{
    QFETCH(QString, command);
    QFETCH(QString, address);
    QFETCH(QString, file);
    QFETCH(int, code);
    QFETCH(QString, says);
    if (command.isEmpty())
        command = m_recorder + u" {address}"_s;
    if (file.isEmpty())
        file = m_attachment;
    const MailStatus status = MailComposer(command).compose(address, u"Sujet"_s, file);
    QCOMPARE(int(status.code), code);
    QVERIFY2(status.message.french().contains(says), qPrintable(status.message.french()));
    // The record file can only exist if a program ran, since init() removed it.
    QVERIFY(!QFile::exists(recordPath()));
}

void TestMailComposer::failingProgramIsReported()
{
    // This script records its arguments, then writes to stderr and exits with 3. The status must
    // carry both the exit code and the stderr text.
    const QString failing =
        writeScript(u"failing.sh"_s, "echo 'no method available for opening' >&2\nexit 3\n");
    const MailStatus status =
        MailComposer(failing + u" {address}"_s).compose(u"a@b.fr"_s, u"S"_s, m_attachment);
    QCOMPARE(status.code, Code::ServerError);
    QVERIFY(status.message.french().contains(u"code 3"_s));
    QVERIFY(status.message.french().contains(u"no method available for opening"_s));
}

// A mail program that stays open while the user writes: the call returns, the program runs on.
void TestMailComposer::mailProgramLeftOpenIsNotWaitedFor()
{
    // The program runs until the test lets it end; it writes down its process number first.
    const QString gate = m_dir.filePath(u"gate"_s);
    const QString pidFile = m_dir.filePath(u"pid"_s);
    const QString ended = m_dir.filePath(u"ended"_s);
    // The script writes its own process id ($$), then checks for the gate file every 0.05 s, and
    // touches the ended file only once the gate exists.
    const QString open = writeScript(
        u"open.sh"_s, "echo $$ > \"" + QFile::encodeName(pidFile) + "\"\nwhile [ ! -e \"" +
                          QFile::encodeName(gate) + "\" ]; do sleep 0.05; done\ntouch \"" +
                          QFile::encodeName(ended) + "\"\n");
    const MailStatus status =
        MailComposer(open + u" {address}"_s).compose(u"a@b.fr"_s, u"S"_s, m_attachment, {}, 300);
    QVERIFY2(status, qPrintable(status.message.french()));
    // QTRY_COMPARE retries, because the program may still be starting when compose() returns.
    QTRY_COMPARE(recorded(), QStringList{u"a@b.fr"_s});
    const auto pidWritten = [&pidFile] {
        QFile file(pidFile);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // The id is parsed only once its line ends in a newline, so a half-written number is never
    // read.
    QTRY_VERIFY(pidWritten().endsWith('\n'));
    const pid_t pid = pidWritten().trimmed().toInt();
    QVERIFY(pid > 0);
    // The ended file being absent and kill(pid, 0) succeeding together show that the program
    // outlives the compose() call.
    QVERIFY(!QFile::exists(ended));
    QCOMPARE(::kill(pid, 0), 0);

    // Once it ends, its process is collected and its process object goes.
    QVERIFY(QFile(gate).open(QIODevice::WriteOnly));
    QTRY_VERIFY(QFile::exists(ended));
    // A process that has exited but was not collected still answers kill(pid, 0), so this passes
    // only once the process has been collected.
    QTRY_VERIFY(::kill(pid, 0) != 0);
    // Runs the deferred deletions that are now pending, so objects queued with deleteLater are
    // destroyed before the test ends.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QTEST_GUILESS_MAIN(TestMailComposer)
#include "tst_mailcomposer.moc"

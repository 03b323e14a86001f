/*
 * Exercises LocalMailbox, which reads a local mbox file or a Maildir folder through the MailClient
 * calls signOn, fetch, messageCount, messageText, rawMessage and signOff, together with
 * findLocalMailboxes. The helper readAll makes these calls in the order the box needs: sign on,
 * fetch, read each message by index, then sign off. It ends the whole run with qFatal if either of
 * the first two calls fails. Each test function writes its mailboxes under its own names in the
 * one temporary directory owned by the test object. The tests cover splitting, delivery order,
 * damaged and oversized messages, files changed by another program after fetch, error codes, the
 * inbox finder and two readings at once.
 */
#include "LocalMailbox.h"
#include "MailLimits.h"
#include "MailboxFinder.h"
#include "OrderMailParser.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <thread>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

using Code = MailStatus::Code;

// Loads a saved sample from the mailimport folder under the directory named by KADRUN_TEST_DATA. A
// missing file ends the run at once, so no test goes on to compare against empty bytes.
QByteArray fixture(const QString &name)
{
    QFile file(qEnvironmentVariable("KADRUN_TEST_DATA") + u"/mailimport/"_s + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(file.fileName()));
    return file.readAll();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    // Parent folders are created first, so a Maildir's cur/ and new/ come into being with their
    // first message.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // QVERIFY in a void helper records the failure and returns from the helper only, so the
    // calling test keeps running.
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Opening WriteOnly truncates an existing file. A second call on the same path therefore
    // rewrites that file in place, which the in-place row of mboxChangedByAnotherProgram relies
    // on.
    file.write(bytes);
}

QByteArray plainMail(const QByteArray &subject, const QByteArray &body)
{
    // Lines end in bare LF here. The readers are expected to hand bodies back with CR LF lines.
    return "From: shop@example.com\nTo: seller@example.com\nSubject: " + subject +
           "\nContent-Type: text/plain; charset=utf-8\n\n" + body;
}

// An mbox as mail programs write it: a "From " line before each message, a blank line
// after it, and body lines that start with "From " (or ">From ") quoted by one more ">".
QByteArray mbox(const QList<QByteArray> &messages)
{
    QByteArray out;
    for (const QByteArray &message : messages) {
        // Multiline mode anchors at every line start. Replacing the match with '>' plus the
        // capture adds exactly one '>': 'From x' becomes '>From x' and '>From x' becomes '>>From
        // x'.
        static const QRegularExpression fromLine(u"(?m)^(>*From )"_s);
        const QByteArray quoted =
            QString::fromLatin1(message).replace(fromLine, u">\\1"_s).toLatin1();
        out += "From shop@example.com Mon Jan  1 10:00:00 2024\n" + quoted;
        // A message without a final newline gets one, so the blank line that follows really is
        // empty and is not joined to the last body line.
        if (!out.endsWith('\n'))
            out += '\n';
        out += '\n';
    }
    return out;
}

// Holds what messageText returned for each message, in mailbox order. The three lists stay
// index-aligned.
struct Read
{
    QStringList subjects;
    QStringList bodies;
    QList<Code> codes;
};

Read readAll(MailClient &client)
{
    Read read;
    const MailStatus on = client.signOn();
    if (!on)
        qFatal("sign on failed: %s", qPrintable(on.message.french()));
    const MailStatus fetched = client.fetch();
    if (!fetched)
        qFatal("fetch failed: %s", qPrintable(fetched.message.french()));
    // A failed message shows up only in its status code and does not stop the loop.
    for (qsizetype i = 0; i < client.messageCount(); ++i) {
        const MailText text = client.messageText(i);
        read.subjects << text.subject;
        read.bodies << text.body;
        read.codes << text.status.code;
    }
    client.signOff();
    return read;
}

} // namespace

// The QTemporaryDir member lives as long as the test object, so all slots share one directory,
// which is removed on destruction.
class TestLocalMailbox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void mboxSplitsOnlyAtItsFromLines();
    void mboxNotificationIsRecognised();
    void maildirReadsInDeliveryOrder();
    void damagedMessagesDoNotStopTheReading();
    void oversizedMessageIsPassedOver();
    void mboxChangedByAnotherProgram_data();
    void mboxChangedByAnotherProgram();
    void maildirMessageMovedMeanwhile();
    void mailboxErrors_data();
    void mailboxErrors();
    void finderListsTheInboxesThatExist();
    void twoThreadsReadAtOnce();

private:
    QTemporaryDir m_dir;
};

void TestLocalMailbox::mboxSplitsOnlyAtItsFromLines()
{
    const QString path = m_dir.filePath(u"from-lines.mbox"_s);
    // The first body holds a bare 'From ' line and a '>From' line, which mbox() quotes to '>From'
    // and '>>From'. Exactly three subjects prove that no cut was made at a quoted line.
    writeFile(path,
              mbox({plainMail("one", "First line\nFrom the shop, with love\n>From quoted before\n"),
                    plainMail("two", "From here on, nothing\n"), plainMail("three", "Last.\n")}));
    LocalMailbox box(path);
    QCOMPARE(box.format(), LocalMailbox::Format::Mbox);
    const Read read = readAll(box);
    QCOMPARE(read.subjects, QStringList({u"one"_s, u"two"_s, u"three"_s}));
    // The quoting comes off: the bodies are those that were sent, in CR LF lines.
    QCOMPARE(read.bodies[0],
             u"First line\r\nFrom the shop, with love\r\n>From quoted before\r\n"_s);
    QCOMPARE(read.bodies[1], u"From here on, nothing\r\n"_s);
    QVERIFY(read.bodies[2].startsWith(u"Last.\r\n"_s));
    // Index arguments start at 0 while messageName counts from 1 after a '#': index 1 is named
    // '#2'.
    QCOMPARE(box.messageName(1), path + u"#2"_s);
}

void TestLocalMailbox::mboxNotificationIsRecognised()
{
    const QString path = m_dir.filePath(u"shop.mbox"_s);
    // The fixtures are bare notification bodies under a plain header. The parser must accept them
    // exactly as the mbox reader returns them and still reject the ordinary first message.
    writeFile(path, mbox({plainMail("hello", "Not an order.\n"),
                          plainMail("Nouvelle commande", fixture(u"notification-fr.eml"_s)),
                          plainMail("New order", fixture(u"notification-en.eml"_s))}));
    LocalMailbox box(path);
    const Read read = readAll(box);
    QCOMPARE(read.bodies.size(), 3);
    OrderSlots values;
    OrderSlots labels;
    OrderMailParser parser(values, labels);
    QVERIFY(!parser.RecognizeOrderMail(read.bodies[0]));
    QVERIFY(parser.RecognizeOrderMail(read.bodies[1]));
    QVERIFY(parser.RecognizeOrderMail(read.bodies[2]));
}

void TestLocalMailbox::maildirReadsInDeliveryOrder()
{
    const QString root = m_dir.filePath(u"Maildir"_s);
    // tmp/ is made so the folder has all three Maildir subfolders. The message placed there later
    // is still being delivered and must not be read.
    QDir().mkpath(root + u"/tmp"_s);
    // Seen messages sit in cur/ with flags; new ones in new/. The delivery time leads the name.
    writeFile(root + u"/cur/1700000300.M3P9.host:2,S"_s, plainMail("third", "c\n"));
    writeFile(root + u"/new/1700000400.M4P9.host"_s, plainMail("fourth", "d\n"));
    writeFile(root + u"/cur/1700000100.M1P9.host:2,"_s, plainMail("first", "a\n"));
    writeFile(root + u"/new/1700000200.M2P9.host"_s, plainMail("second", "b\n"));
    // A dot file in cur/ is not a message and must be skipped.
    writeFile(root + u"/cur/.index"_s, "not a message");
    writeFile(root + u"/tmp/1700000500.M5P9.host"_s, plainMail("being delivered", "e\n"));
    LocalMailbox box(root);
    QCOMPARE(box.format(), LocalMailbox::Format::Maildir);
    const Read read = readAll(box);
    // The order follows the number that leads each file name, whichever of new/ and cur/ holds it
    // and in whatever order the files were written. The ':2,' flag suffix plays no part.
    QCOMPARE(read.subjects, QStringList({u"first"_s, u"second"_s, u"third"_s, u"fourth"_s}));
    QCOMPARE(read.bodies[1], u"b\r\n"_s);
}

// Broken MIME and a charset nobody knows: each message gives what it can, or its own error,
// and the next one is read.
void TestLocalMailbox::damagedMessagesDoNotStopTheReading()
{
    const QString path = m_dir.filePath(u"damaged.mbox"_s);
    const QByteArray brokenMultipart =
        "From: a@b.c\nSubject: broken\nMIME-Version: 1.0\n"
        "Content-Type: multipart/mixed; boundary=\"never-closed\"\n\n"
        "--never-closed\nContent-Type: text/plain\n"
        "Content-Transfer-Encoding: base64\n\n@@not base64@@\n";
    const QByteArray unknownCharset = "From: a@b.c\nSubject: charset\n"
                                      "Content-Type: text/plain; charset=x-no-such-charset\n\n"
                                      "Prix : 10 \xE2\x82\xAC\n";
    const QByteArray binary("From: a@b.c\nSubject: bin\nContent-Type: image/png\n\n\x89PNG\0\0\x01",
                            51);
    writeFile(path,
              mbox({brokenMultipart, unknownCharset, binary, plainMail("after", "still here\n")}));
    LocalMailbox box(path);
    const Read read = readAll(box);
    QCOMPARE(read.subjects.size(), 4);
    // The declared charset is unknown, yet the body must come back as the UTF-8 text its bytes
    // form.
    QCOMPARE(read.bodies[1], u"Prix : 10 \u20AC\r\n"_s);
    // The last, intact message must be read Ok after the three damaged ones.
    QCOMPARE(read.codes[3], Code::Ok);
    QCOMPARE(read.bodies[3], u"still here\r\n"_s);
    // For the broken multipart and the binary message, either outcome is accepted: usable text or
    // a BadMessage code.
    for (int i : {0, 2})
        QVERIFY(read.codes[i] == Code::Ok || read.codes[i] == Code::BadMessage);
}

void TestLocalMailbox::oversizedMessageIsPassedOver()
{
    const QString root = m_dir.filePath(u"big"_s);
    writeFile(root + u"/new/1.a"_s, plainMail("small", "a\n"));
    // 20 MB: an attachment as a seller might keep, far beyond any notification.
    writeFile(root + u"/new/2.b"_s, plainMail("huge", QByteArray(20 * 1024 * 1024, 'x')));
    writeFile(root + u"/new/3.c"_s, plainMail("after", "c\n"));
    // Checks the premise that the 20 MiB body alone exceeds MaxMessageBytes. Without it, TooLarge
    // below could not be expected.
    QVERIFY(20 * 1024 * 1024 > MaxMessageBytes);
    // The first pass reads the Maildir. The second pass, selected by the null QString, writes the
    // same three messages into an mbox and reads that.
    for (const QString &path : {root, QString()}) {
        QString target = path;
        if (target.isEmpty()) { // the same three messages in an mbox
            target = m_dir.filePath(u"big.mbox"_s);
            writeFile(target, mbox({plainMail("small", "a\n"),
                                    plainMail("huge", QByteArray(20 * 1024 * 1024, 'x')),
                                    plainMail("after", "c\n")}));
        }
        LocalMailbox box(target);
        const Read read = readAll(box);
        // Only the huge message gets TooLarge. The reading goes on, and the third message is Ok
        // with its subject.
        QCOMPARE(read.codes, QList<Code>({Code::Ok, Code::TooLarge, Code::Ok}));
        QCOMPARE(read.subjects[2], u"after"_s);
    }
    LocalMailbox box(root);
    QVERIFY(box.signOn() && box.fetch());
    QByteArray bytes;
    // rawMessage on the oversized index leaves the buffer empty and returns a status whose French
    // text names the size.
    const MailStatus status = box.rawMessage(1, bytes);
    QVERIFY(status.message.french().contains(u"trop volumineux"_s));
    QVERIFY(bytes.isEmpty());
}

// The mail program removes the second message and marks the others read (a "Status:" header)
// while the first one is under review: the third is still read whole, the second is told gone.
void TestLocalMailbox::mboxChangedByAnotherProgram_data()
{
    // When true, the same file is overwritten. When false, a sibling file is renamed over it, so
    // the path then names another file than the one fetched.
    QTest::addColumn<bool>("inPlace");
    QTest::newRow("rewritten in place") << true;
    QTest::newRow("replaced by a new file") << false;
}

void TestLocalMailbox::mboxChangedByAnotherProgram()
{
    QFETCH(bool, inPlace);
    const auto message = [](const QByteArray &name, const QByteArray &status) -> QByteArray {
        return "Message-ID: <" + name + "@example.com>\n" + status +
               plainMail(name, "Body of " + name + "\n");
    };
    const QString path = m_dir.filePath(u"changing.mbox"_s);
    writeFile(path, mbox({message("first", {}), message("second", {}), message("third", {})}));
    LocalMailbox box(path);
    // The box fetches and reads once while the file still holds all three messages.
    QVERIFY(box.signOn() && box.fetch());
    QCOMPARE(box.messageText(0).subject, u"first"_s);

    // The second message is dropped and the other two gain a Status header, so both the file's
    // length and the place of the third message change.
    const QByteArray rewritten =
        mbox({message("first", "Status: RO\n"), message("third", "Status: RO\n")});
    if (inPlace) {
        writeFile(path, rewritten);
    } else {
        writeFile(path + u".new"_s, rewritten);
        // POSIX rename replaces the target under the same path in one step. QFile::rename is not
        // used because it refuses to overwrite an existing file.
        QVERIFY(::rename(QFile::encodeName(path + u".new"_s).constData(),
                         QFile::encodeName(path).constData()) == 0);
    }
    // Index 1 in the box's earlier listing is the removed message. It must fail with BadMessage
    // and a French text pointing to another program.
    const MailText second = box.messageText(1);
    QCOMPARE(second.status.code, Code::BadMessage);
    QVERIFY2(second.status.message.french().contains(u"autre programme"_s),
             qPrintable(second.status.message.french()));
    // Index 2 must still find the third message, although it now sits second in the file and
    // carries an extra header.
    const MailText third = box.messageText(2);
    QVERIFY2(third.status, qPrintable(third.status.message.french()));
    QCOMPARE(third.subject, u"third"_s);
    QCOMPARE(third.body, u"Body of third\r\n"_s);
}

// The mail program shows the message and marks it seen: it moves from new/ to cur/ with flags.
void TestLocalMailbox::maildirMessageMovedMeanwhile()
{
    const QString root = m_dir.filePath(u"moving"_s);
    writeFile(root + u"/new/1700000100.M1P9.host"_s, plainMail("first", "a\n"));
    writeFile(root + u"/new/1700000200.M2P9.host"_s, plainMail("second", "b\n"));
    LocalMailbox box(root);
    QVERIFY(box.signOn() && box.fetch());
    QVERIFY(QDir().mkpath(root + u"/cur"_s));
    // After fetch, both files move from new/ to cur/ and gain the ':2,S' suffix.
    for (const char *name : {"1700000100.M1P9.host", "1700000200.M2P9.host"})
        QVERIFY(QFile::rename(root + u"/new/"_s + QLatin1StringView(name),
                              root + u"/cur/"_s + QLatin1StringView(name) + u":2,S"_s));
    // Each index must still reach its message under the new name, with an Ok status.
    for (const QString &subject : {u"first"_s, u"second"_s}) {
        const MailText text = box.messageText(subject == u"first" ? 0 : 1);
        QVERIFY2(text.status, qPrintable(text.status.message.french()));
        QCOMPARE(text.subject, subject);
    }
}

void TestLocalMailbox::mailboxErrors_data()
{
    QTest::addColumn<QString>("name");
    // For error rows, records whether signOn succeeds so that the failure only appears at fetch. A
    // missing path fails at sign-on; a text file passes sign-on and fails at fetch.
    QTest::addColumn<bool>("fetchFails");
    QTest::addColumn<int>("code");
    QTest::newRow("missing") << u"nothing-here"_s << false << int(Code::NotFound);
    QTest::newRow("not an mbox") << u"notes.txt"_s << true << int(Code::Unreadable);
    QTest::newRow("folder without cur or new")
        << u"plain-folder"_s << false << int(Code::Unreadable);
    // An empty mbox is no error: it gives Ok with no messages.
    QTest::newRow("empty mbox") << u"empty.mbox"_s << false << int(Code::Ok);
}

void TestLocalMailbox::mailboxErrors()
{
    QFETCH(QString, name);
    QFETCH(bool, fetchFails);
    QFETCH(int, code);
    // All three candidates are created in every row, whichever one the row opens.
    writeFile(m_dir.filePath(u"notes.txt"_s), "Shopping list\nbread\n");
    QDir().mkpath(m_dir.filePath(u"plain-folder"_s));
    writeFile(m_dir.filePath(u"empty.mbox"_s), "");
    LocalMailbox box(m_dir.filePath(name));
    MailStatus status = box.signOn();
    // fetch runs only after a successful signOn, so status holds the first failure.
    if (status)
        status = box.fetch();
    QCOMPARE(int(status.code), code);
    if (code != int(Code::Ok)) {
        QVERIFY(!status.message.french().isEmpty());
        // Signs on again to learn at which stage the error arose. The expression equals signOn's
        // boolean result.
        QCOMPARE(!box.signOn() ? false : true, fetchFails);
    }
    // Whatever the outcome, the box lists no messages.
    QCOMPARE(box.messageCount(), 0);
    QByteArray bytes;
    QCOMPARE(box.rawMessage(0, bytes).code, Code::NotSignedOn);
}

void TestLocalMailbox::finderListsTheInboxesThatExist()
{
    const QString home = m_dir.filePath(u"home"_s);
    QDir().mkpath(home + u"/Maildir/cur"_s);
    QDir().mkpath(home + u"/.local/share/evolution/mail/local/new"_s);
    QDir().mkpath(home + u"/.local/share/local-mail"_s); // KMail's folder without its inbox
    // Empty files count. The inbox file in each account folder is found, while the Sent file
    // beside one of them is not.
    writeFile(home + u"/.thunderbird/ab12.default/Mail/pop.example.com/Inbox"_s, "");
    writeFile(home + u"/.thunderbird/ab12.default/Mail/Local Folders/Inbox"_s, "");
    writeFile(home + u"/.thunderbird/ab12.default/Mail/Local Folders/Sent"_s, "");
    const QList<FoundMailbox> found = findLocalMailboxes(home, u"no-such-user-here"_s);
    QStringList paths;
    for (const FoundMailbox &box : found)
        paths << box.path.mid(home.size());
    // The expected order is the Maildir, then the Maildir-form folder under .local/share, then the
    // two inbox files with 'Local Folders' before 'pop.example.com'. The local-mail folder, which
    // holds neither cur nor new, is left out.
    QCOMPARE(paths, QStringList({u"/Maildir"_s, u"/.local/share/evolution/mail/local"_s,
                                 u"/.thunderbird/ab12.default/Mail/Local Folders/Inbox"_s,
                                 u"/.thunderbird/ab12.default/Mail/pop.example.com/Inbox"_s}));
    // The format is reported per entry: the inbox file is an mbox, the .local/share folder a
    // Maildir.
    QCOMPARE(found[2].format, LocalMailbox::Format::Mbox);
    QCOMPARE(found[1].format, LocalMailbox::Format::Maildir);
}

// The reading runs on a worker thread; two readings at once must not disturb each other.
void TestLocalMailbox::twoThreadsReadAtOnce()
{
    QList<QByteArray> messages;
    for (int i = 0; i < 200; ++i)
        messages << plainMail("n" + QByteArray::number(i), "body " + QByteArray::number(i) + "\n");
    const QString path = m_dir.filePath(u"shared.mbox"_s);
    writeFile(path, mbox(messages));
    QStringList first;
    QStringList second;
    // Each thread has its own LocalMailbox on the same file. first and second are each written by
    // one thread only and read after join.
    std::thread worker([&] {
        LocalMailbox box(path);
        first = readAll(box).bodies;
    });
    LocalMailbox box(path);
    second = readAll(box).bodies;
    worker.join();
    QCOMPARE(first.size(), 200);
    // The two readings must match entry by entry, and message 199, the last, must arrive whole.
    QCOMPARE(first, second);
    QCOMPARE(first[199], u"body 199\r\n"_s);
}

QTEST_GUILESS_MAIN(TestLocalMailbox)
#include "tst_localmailbox.moc"

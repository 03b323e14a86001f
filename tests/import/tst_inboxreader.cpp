// The inbox reading on its worker thread: how far it reads ahead of the reviewer, how a stop
// ends it wherever the worker waits, and how a message that fails ends the reading or not.

#include "InboxReader.h"

#include <QTest>

#include <atomic>
#include <condition_variable>
#include <mutex>

using namespace Qt::StringLiterals;

namespace {

using Code = MailStatus::Code;
using Kind = InboxReader::Event::Kind;

// A mailbox of numbered messages whose failures the test chooses: one message may fail with
// a code, and one may hold the worker in its read until the reading is cancelled, as a
// server that stops answering does.
class ScriptedInbox : public MailClient
{
public:
    struct Script
    {
        qsizetype messages = 0;
        qsizetype failingIndex = -1;
        Code failure = Code::Ok;
        qsizetype stallingIndex = -1;
    };

    // What the worker did, read by the test while the worker runs.
    struct Record
    {
        std::atomic<qsizetype> reads{0};
        std::atomic<int> signOffs{0};
        std::atomic<bool> stalled{false};
    };

    ScriptedInbox(Script script, Record &record) : m_script(script), m_record(record) {}

    MailStatus signOn() override { return MailStatus::success(); }
    MailStatus fetch() override { return MailStatus::success(); }
    qsizetype messageCount() const override { return m_script.messages; }
    QString messageName(qsizetype index) const override { return QString::number(index + 1); }
    void signOff() override { ++m_record.signOffs; }

    MailStatus rawMessage(qsizetype index, QByteArray &bytes) override
    {
        ++m_record.reads;
        if (index == m_script.stallingIndex) {
            std::unique_lock lock(m_mutex);
            m_record.stalled = true;
            m_cancelled.wait(lock, [this] { return m_cancel; });
        }
        {
            std::lock_guard lock(m_mutex);
            if (m_cancel)
                return MailStatus::failure(Code::Cancelled, {});
        }
        if (index == m_script.failingIndex)
            return MailStatus::failure(m_script.failure, u"message %1"_s.arg(index + 1));
        bytes = "From: ventes@boutique.example\r\nSubject: Message " + QByteArray::number(index) +
                "\r\n\r\nCorps " + QByteArray::number(index) + "\r\n";
        return MailStatus::success();
    }

    void cancel() override
    {
        std::lock_guard lock(m_mutex);
        m_cancel = true;
        m_cancelled.notify_all();
    }

private:
    Script m_script;
    Record &m_record;
    std::mutex m_mutex;
    std::condition_variable m_cancelled;
    bool m_cancel = false;
};

// Takes events until one of the kind comes, which is returned; the others are appended to
// taken (when given).
InboxReader::Event takeUntil(InboxReader &reader, Kind kind,
                             QList<InboxReader::Event> *taken = nullptr)
{
    for (;;) {
        std::optional<InboxReader::Event> event;
        if (!QTest::qWaitFor([&] { return (event = reader.takeEvent()).has_value(); }, 30000))
            qFatal("no event from the inbox reader");
        if (event->kind == kind)
            return *event;
        if (taken)
            taken->append(*event);
    }
}

} // namespace

class TestInboxReader : public QObject
{
    Q_OBJECT

private slots:
    void readsAheadOfTheReviewerButNoFurther();
    void stopEndsAWaitForTheReviewer();
    void stopEndsAWaitForTheServer();
    void failedMessage_data();
    void failedMessage();
};

// The worker reads ReadAhead messages that nobody took, then waits; each message taken lets
// it read exactly one more.
void TestInboxReader::readsAheadOfTheReviewerButNoFurther()
{
    ScriptedInbox::Record record;
    InboxReader reader(
        std::make_unique<ScriptedInbox>(ScriptedInbox::Script{3 * InboxReader::ReadAhead}, record));
    reader.start();
    QCOMPARE(takeUntil(reader, Kind::Fetched).count, 3 * InboxReader::ReadAhead);
    QTRY_COMPARE(record.reads.load(), InboxReader::ReadAhead);

    for (qsizetype taken = 1; taken <= 3; ++taken) {
        const InboxReader::Event message = takeUntil(reader, Kind::Message);
        QCOMPARE(message.index, taken - 1);
        QCOMPARE(message.candidate.subject, u"Message %1"_s.arg(taken - 1));
        QTRY_COMPARE(record.reads.load(), InboxReader::ReadAhead + taken);
    }
    // finish() stops the waiting worker: nothing more is read, and the reading ends well.
    QVERIFY(reader.finish().ok());
    QCOMPARE(record.reads.load(), InboxReader::ReadAhead + 3);
    QList<InboxReader::Event> queued;
    const InboxReader::Event end = takeUntil(reader, Kind::Finished, &queued);
    QCOMPARE(queued.size(), InboxReader::ReadAhead);
    QCOMPARE(queued.first().index, 3);
    QVERIFY(end.status.ok());
    QCOMPARE(record.signOffs.load(), 1);
}

// A stop while the worker waits for the reviewer to take a message: it reads nothing more,
// logs off and finishes, and the stop is no failure to tell.
void TestInboxReader::stopEndsAWaitForTheReviewer()
{
    ScriptedInbox::Record record;
    InboxReader reader(
        std::make_unique<ScriptedInbox>(ScriptedInbox::Script{2 * InboxReader::ReadAhead}, record));
    reader.start();
    QTRY_COMPARE(record.reads.load(), InboxReader::ReadAhead);
    reader.stop();
    const InboxReader::Event end = takeUntil(reader, Kind::Finished);
    QVERIFY(end.status.ok());
    QCOMPARE(end.count, 2 * InboxReader::ReadAhead);
    QCOMPARE(record.reads.load(), InboxReader::ReadAhead);
    QCOMPARE(record.signOffs.load(), 1);
}

// A stop while the worker waits for the server's answer: the wait is cut, the message is
// given as cancelled, no later one is asked for, and the reading ends without a failure.
void TestInboxReader::stopEndsAWaitForTheServer()
{
    ScriptedInbox::Record record;
    InboxReader reader(
        std::make_unique<ScriptedInbox>(ScriptedInbox::Script{6, -1, Code::Ok, 2}, record));
    reader.start();
    QTRY_VERIFY(record.stalled.load());
    reader.stop();
    QList<InboxReader::Event> before;
    const InboxReader::Event end = takeUntil(reader, Kind::Finished, &before);
    QVERIFY(end.status.ok());
    QCOMPARE(record.reads.load(), 3);
    QCOMPARE(record.signOffs.load(), 1);
    QCOMPARE(before.last().kind, Kind::Message);
    QCOMPARE(before.last().index, 2);
    QCOMPARE(before.last().status.code, Code::Cancelled);
}

// A message that fails with a lost connection or a silent server ends the reading there;
// one that is only too large or undecodable is passed and the next ones are read. Either
// way the first failure comes with the end, and the inbox is logged off.
void TestInboxReader::failedMessage_data()
{
    QTest::addColumn<Code>("failure");
    QTest::addColumn<int>("messagesGiven");
    QTest::newRow("connection lost") << Code::ConnectionFailed << 4;
    QTest::newRow("server silent") << Code::Timeout << 4;
    QTest::newRow("message too large") << Code::TooLarge << 6;
    QTest::newRow("message undecodable") << Code::BadMessage << 6;
}

void TestInboxReader::failedMessage()
{
    QFETCH(Code, failure);
    QFETCH(int, messagesGiven);
    ScriptedInbox::Record record;
    InboxReader reader(
        std::make_unique<ScriptedInbox>(ScriptedInbox::Script{6, 3, failure}, record));
    reader.start();
    QList<InboxReader::Event> events;
    const InboxReader::Event end = takeUntil(reader, Kind::Finished, &events);
    QCOMPARE(end.status.code, failure);
    QCOMPARE(end.status.message, u"message 4"_s);
    QList<qsizetype> given;
    for (const InboxReader::Event &event : events)
        if (event.kind == Kind::Message)
            given << event.index;
    QCOMPARE(given.size(), messagesGiven);
    QCOMPARE(given.last(), messagesGiven - 1);
    QCOMPARE(record.reads.load(), qsizetype(messagesGiven));
    QCOMPARE(record.signOffs.load(), 1);
    QCOMPARE(reader.finish().code, failure);
}

QTEST_GUILESS_MAIN(TestInboxReader)
#include "tst_inboxreader.moc"

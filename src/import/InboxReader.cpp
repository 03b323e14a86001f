/*
 * Runs the reading of an inbox on a worker thread that hands events to the caller through a queue
 * guarded by one mutex. The worker signs on, fetches, then reads each message into a candidate and
 * pushes one event per step, ending with Finished. takeEvent pops events on the caller's side, and
 * each Message taken wakes the worker, which waits in waitForRoom while ReadAhead messages are
 * queued. stop ends both that wait and any server call, and the destructor and finish join the
 * worker after it.
 */
#include "InboxReader.h"

namespace {

// After these, no further message of the set can be read: the connection is gone.
bool endsTheSession(const MailStatus &status)
{
    using Code = MailStatus::Code;
    return status.code == Code::ConnectionFailed || status.code == Code::Timeout ||
           status.code == Code::NotSignedOn || status.code == Code::Cancelled;
}

} // namespace

InboxReader::InboxReader(std::unique_ptr<MailClient> inbox, NotificationReading reading,
                         QObject *parent)
    : QObject(parent), m_inbox(std::move(inbox)), m_reading(std::move(reading))
{
}

InboxReader::~InboxReader()
{
    // The worker may be blocked on a full queue or on the server, so joining without stopping
    // first could wait forever.
    stop();
    if (m_worker.joinable())
        m_worker.join();
}

void InboxReader::start()
{
    if (!m_worker.joinable())
        m_worker = std::thread([this] { run(); });
}

std::optional<InboxReader::Event> InboxReader::takeEvent()
{
    QMutexLocker lock(&m_mutex);
    if (m_events.empty())
        return std::nullopt;
    Event event = std::move(m_events.front());
    m_events.pop_front();
    if (event.kind == Event::Kind::Message) {
        // Only Message events count toward the read-ahead limit, so taking one frees room for a
        // worker waiting in waitForRoom.
        --m_messagesQueued;
        m_taken.wakeAll();
    }
    return event;
}

void InboxReader::stop()
{
    {
        QMutexLocker lock(&m_mutex);
        m_stop = true;
        m_taken.wakeAll();
    }
    // The flag ends only the wait for room; cancel ends a log-on or server answer in progress.
    m_inbox->cancel();
}

MailStatus InboxReader::finish()
{
    stop();
    if (m_worker.joinable())
        m_worker.join();
    return m_result;
}

void InboxReader::push(Event event)
{
    {
        QMutexLocker lock(&m_mutex);
        if (event.kind == Event::Kind::Message)
            ++m_messagesQueued;
        m_events.push_back(std::move(event));
    }
    emit eventReady();
}

bool InboxReader::waitForRoom()
{
    QMutexLocker lock(&m_mutex);
    // With ReadAhead 8, the worker sleeps while 8 untaken messages are queued, and rechecks after
    // each wake.
    while (!m_stop && m_messagesQueued >= ReadAhead)
        m_taken.wait(&m_mutex);
    return !m_stop;
}

void InboxReader::run()
{
    MailStatus firstFailure;
    // A stop asked by the user is no failure to tell.
    const auto keep = [&firstFailure](const MailStatus &status) {
        if (firstFailure.ok() && !status.ok() && status.code != MailStatus::Code::Cancelled)
            firstFailure = status;
    };

    const MailStatus signedOn = m_inbox->signOn();
    keep(signedOn);
    push({Event::Kind::SignedOn, 0, 0, {}, signedOn});

    // A stop during the log-on skips the fetch with Cancelled, which keep does not record as a
    // failure.
    const MailStatus fetched =
        m_stop ? MailStatus::failure(MailStatus::Code::Cancelled, {}) : m_inbox->fetch();
    keep(fetched);
    // A failed fetch gives a count of 0, so no message is read.
    const qsizetype count = fetched ? m_inbox->messageCount() : 0;
    push({Event::Kind::Fetched, count, 0, {}, fetched});

    for (qsizetype i = 0; i < count && waitForRoom(); ++i) {
        IncomingMail mail;
        mail.name = m_inbox->messageName(i);
        mail.form = IncomingMail::Form::Message;
        mail.status = m_inbox->rawMessage(i, mail.bytes);
        // The queue holds candidates, not whole messages.
        OrderCandidate candidate = m_reading.read(mail);
        MailStatus status = mail.status;
        if (status && !candidate.unreadable.isEmpty())
            status = MailStatus::failure(MailStatus::Code::BadMessage, candidate.unreadable);
        keep(status);
        // Once the connection is gone, no later message can be read, so the loop ends after
        // pushing this one.
        const bool lost = endsTheSession(status);
        push({Event::Kind::Message, count, i, std::move(candidate), status});
        if (lost)
            break;
    }
    m_inbox->signOff();
    // Set before Finished is pushed, so finish returns it after the join.
    m_result = firstFailure;
    push({Event::Kind::Finished, count, 0, {}, firstFailure});
}

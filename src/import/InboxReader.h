#pragma once

#include "MailClient.h"
#include "NotificationReading.h"

#include <QMutex>
#include <QObject>
#include <QWaitCondition>

#include <atomic>
#include <deque>
#include <memory>
#include <optional>
#include <thread>

// Reads an inbox on a worker thread, so that a slow server never freezes the windows: the
// log-on, the fetch, then each message in order, read into a candidate of the import
// (decoded, recognised, its sender checked: a key may come from a slow DNS server), a few
// messages ahead of the one the user reviews and never more, so that memory does not grow
// with the mailbox.
// Every step runs even when the one before failed, as the reading has always done; the
// first failure is kept and given with the end, for the user to be told why nothing came.
class InboxReader : public QObject
{
    Q_OBJECT
public:
    struct Event
    {
        enum class Kind
        {
            SignedOn, // status: the log-on's
            Fetched,  // count: the messages fetched; status: the fetch's
            Message,  // index and candidate of one message; status: why it could not be read
            Finished, // the reading is over and the inbox logged off; status: the first failure
        };
        Kind kind = Kind::Finished;
        qsizetype count = 0;
        qsizetype index = 0;
        OrderCandidate candidate;
        MailStatus status;
    };

    // Messages read ahead of the reader at most.
    static constexpr qsizetype ReadAhead = 8;

    // The reading of the messages runs on the worker thread.
    explicit InboxReader(std::unique_ptr<MailClient> inbox,
                         NotificationReading reading = NotificationReading(),
                         QObject *parent = nullptr);
    // Stops the worker and waits for its log-off.
    ~InboxReader() override;

    void start();
    // The next event in order, or nothing when the worker has none ready yet.
    std::optional<Event> takeEvent();
    // The worker reads no further message and stops what it waits for (a log-on, a server's
    // answer: the connection is cut); it logs off and finishes.
    void stop();
    // Stops the worker and waits for its end; the first failure of the reading, as the
    // Finished event gives it.
    MailStatus finish();

signals:
    // Emitted from the worker thread each time an event is ready.
    void eventReady();

private:
    void run();
    void push(Event event);
    // Waits until the reader has taken enough messages; false when stopped meanwhile.
    bool waitForRoom();

    std::unique_ptr<MailClient> m_inbox;
    NotificationReading m_reading;
    std::thread m_worker;
    QMutex m_mutex;
    QWaitCondition m_taken;
    std::deque<Event> m_events;
    qsizetype m_messagesQueued = 0;
    std::atomic<bool> m_stop{false};
    MailStatus m_result; // written by the worker before its last event
};

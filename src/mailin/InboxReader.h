#pragma once

#include "MailClient.h"

#include <QMutex>
#include <QObject>
#include <QWaitCondition>

#include <atomic>
#include <deque>
#include <memory>
#include <optional>
#include <thread>

// Reads an inbox on a worker thread, so that a slow server never freezes the windows: the
// log-on, the fetch, then the text of each message in order, a few messages ahead of the
// one the user reviews and never more, so that memory does not grow with the mailbox.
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
            Message,  // index and text of one message
            Finished, // the reading is over and the inbox logged off; status: the first failure
        };
        Kind kind = Kind::Finished;
        qsizetype count = 0;
        qsizetype index = 0;
        MailText text;
        MailStatus status;
    };

    // Messages read ahead of the reader at most.
    static constexpr qsizetype ReadAhead = 8;

    // With a verifier, the shop's signature of every message laid out as a notification is
    // checked here, off the window thread (a key may come from a slow DNS server).
    explicit InboxReader(std::unique_ptr<MailClient> inbox,
                         std::shared_ptr<const DkimVerifier> verifier = {},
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
    std::shared_ptr<const DkimVerifier> m_verifier;
    std::thread m_worker;
    QMutex m_mutex;
    QWaitCondition m_taken;
    std::deque<Event> m_events;
    qsizetype m_messagesQueued = 0;
    std::atomic<bool> m_stop{false};
    MailStatus m_result; // written by the worker before its last event
};

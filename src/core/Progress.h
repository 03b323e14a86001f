#pragma once

#include <QMutex>
#include <QString>

#include <atomic>

// What a long job tells the window that waits for it, and what that window tells the job:
// how far it is (a fraction), one sentence of what it is doing, whether stopping now is
// safe, and whether the person asked to stop. Shared by the job's thread and the window's
// thread; every member is safe to call from either.
class Progress
{
public:
    // Job side.
    // How far the job is, from 0 to 1; a negative value when it cannot tell.
    void setFraction(double fraction) { m_fraction.store(fraction); }
    void setSentence(const QString &sentence)
    {
        const QMutexLocker lock(&m_mutex);
        m_sentence = sentence;
    }
    // Whether a stop asked now leaves everything as it was. Off by default: the job says
    // when it enters a step that can be abandoned, and when it leaves it.
    // Once it has returned false, a stop asked later is ignored: the job may look at
    // cancelled() one last time and then go on to a step that cannot be undone.
    void setCancellable(bool cancellable)
    {
        const QMutexLocker lock(&m_mutex);
        m_cancellable = cancellable;
    }
    // The person asked to stop (while stopping was safe). A job looks at it between steps
    // and, when set, undoes what it did and returns.
    bool cancelled() const { return m_cancelled.load(); }

    // Window side.
    double fraction() const { return m_fraction.load(); }
    QString sentence() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_sentence;
    }
    bool cancellable() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_cancellable;
    }
    // Asks the job to stop; ignored while stopping is not safe.
    void cancel()
    {
        const QMutexLocker lock(&m_mutex);
        if (m_cancellable)
            m_cancelled.store(true);
    }

private:
    std::atomic<double> m_fraction{-1.0};
    std::atomic<bool> m_cancelled{false};
    mutable QMutex m_mutex; // the sentence, and cancellable with the stop asked
    bool m_cancellable = false;
    QString m_sentence;
};

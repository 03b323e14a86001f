#pragma once

#include "SalesChanges.h"

#include <QTimer>

#include <functional>
#include <utility>

// How a window follows the committed changes of a base: the changes of one pass of the
// event loop (or of a held burst, such as an inbox import) are gathered and given to the
// window's refresh once, after the changes, instead of once per commit.
class SalesChangeFollower
{
public:
    using Refresh = std::function<void(SalesChanges)>;

    SalesChangeFollower(SalesChangeSignal &changes, Refresh refresh) : m_refresh(std::move(refresh))
    {
        m_timer.setSingleShot(true);
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { flush(); });
        // The timer receives the changes: the connection ends with the follower.
        QObject::connect(&changes, &SalesChangeSignal::salesChanged, &m_timer,
                         [this](SalesChanges what) {
                             m_pending |= what;
                             if (m_held == 0)
                                 m_timer.start();
                         });
    }
    SalesChangeFollower(const SalesChangeFollower &) = delete;
    SalesChangeFollower &operator=(const SalesChangeFollower &) = delete;

    // Whether committed changes wait for the refresh.
    bool pending() const { return bool(m_pending); }

    // Runs the refresh now when changes wait (not while held), so that what the window
    // shows is read at once after a change made in its own turn.
    void flush()
    {
        if (m_held > 0 || !m_pending)
            return;
        m_timer.stop();
        const SalesChanges what = std::exchange(m_pending, {});
        m_refresh(what);
    }

    // While a Hold lives, the changes are only gathered; its end runs the refresh once.
    class Hold
    {
    public:
        explicit Hold(SalesChangeFollower &follower) : m_follower(follower) { ++m_follower.m_held; }
        ~Hold()
        {
            if (--m_follower.m_held == 0)
                m_follower.flush();
        }
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;

    private:
        SalesChangeFollower &m_follower;
    };

private:
    Refresh m_refresh;
    QTimer m_timer;
    SalesChanges m_pending;
    int m_held = 0;
};

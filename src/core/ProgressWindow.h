#pragma once

#include "Progress.h"

#include <QString>

#include <exception>
#include <functional>
#include <optional>
#include <type_traits>

struct AppContext;
class QWidget;

// Runs a long job on a worker thread while the window thread keeps painting, and gives back
// the job's result. A job that ends within the delay (about 300 ms) shows nothing; a longer
// one shows a modal window with a bar and the job's sentence, and a cancel button enabled
// while the job says stopping is safe (Progress::setCancellable). Until the window shows,
// the person's input waits; once it shows, only the window takes it. The job must not use
// anything the window thread uses meanwhile; the window thread touches nothing else until
// run returns. An exception thrown by the job is thrown again by run.
class ProgressWindow
{
public:
    static constexpr int DefaultDelayMs = 300;

    // caption: the window's caption (two blanks are put before it).
    ProgressWindow(AppContext &ctx, QWidget *parent, const QString &caption);

    // How long a job runs before the window shows.
    void setDelay(int milliseconds) { m_delayMs = milliseconds; }

    // job(Progress &) -> R, on a worker thread; R once it has ended.
    template <typename Job> auto run(Job &&job) -> std::invoke_result_t<Job &, Progress &>
    {
        using R = std::invoke_result_t<Job &, Progress &>;
        if constexpr (std::is_void_v<R>) {
            runJob([&job](Progress &progress) { job(progress); });
        } else {
            std::optional<R> result;
            runJob([&job, &result](Progress &progress) { result.emplace(job(progress)); });
            return std::move(*result);
        }
    }

    // The object names of the window and its parts, for tests and screenshots.
    static constexpr const char *WindowName = "Progression";
    static constexpr const char *CancelName = "Annuler";

private:
    void runJob(const std::function<void(Progress &)> &job);

    AppContext &m_ctx;
    QWidget *m_parent;
    QString m_caption;
    int m_delayMs = DefaultDelayMs;
};

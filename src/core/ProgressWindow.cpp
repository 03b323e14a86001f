/*
 * Runs a job on a QThread while the calling thread waits inside a local QEventLoop, first for the
 * delay with user input held back, then, if the job is still going, while a modal dialog shows.
 * The dialog only reads the shared Progress on a 50 ms timer and sends every stop request (button,
 * close box, Escape) to Progress::cancel. The worker's finished signal sets a flag and quits the
 * loop. Once the loop is left, the thread is joined and any exception the job threw is thrown
 * again on the caller's thread.
 */
#include "ProgressWindow.h"

#include "AppContext.h"
#include "Units.h"
#include "WindowButton.h"
#include "WindowGeometry.h"
#include "WindowLook.h"

#include <QCloseEvent>
#include <QDialog>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The window: closing it or Escape only asks the job to stop, as the cancel button does.
class ProgressDialog : public QDialog
{
public:
    ProgressDialog(AppContext &ctx, QWidget *parent, const QString &caption, Progress &progress)
        : QDialog(parent), m_progress(progress)
    {
        setObjectName(QString::fromLatin1(ProgressWindow::WindowName));
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowCloseButtonHint);
        // While the dialog shows, no other window of the application takes input.
        setWindowModality(Qt::ApplicationModal);

        auto *outer = new QHBoxLayout(this);
        outer->setContentsMargins(2, 2, 8, 8);
        WindowLook::addStrip(outer, this, 120);
        auto *column = new QVBoxLayout;
        outer->addLayout(column, 1);
        m_sentence = new QLabel(this);
        m_sentence->setObjectName(u"Texte"_s);
        // Plain text, so a sentence that looks like HTML is shown as written.
        m_sentence->setTextFormat(Qt::PlainText);
        m_sentence->setWordWrap(true);
        column->addWidget(m_sentence);
        m_bar = new QProgressBar(this);
        m_bar->setObjectName(u"BP"_s);
        m_bar->setTextVisible(false);
        column->addWidget(m_bar);
        auto *buttons = new QHBoxLayout;
        buttons->addStretch(1);
        // The button only calls Progress::cancel, which does nothing unless the job has said
        // stopping is safe.
        m_cancel = WindowButton::create(this, QString::fromLatin1(ProgressWindow::CancelName),
                                        ctx.phrases.newLabel(Labels::ComposeCancel),
                                        [this] { m_progress.cancel(); });
        HookMinimumSize(m_cancel, 1455, 450);
        buttons->addWidget(m_cancel);
        column->addLayout(buttons);
        column->addStretch(1);
        // At least 6300 twips wide, more when the font in use needs it.
        HookMinimumSize(this, 6300, 0);
        if (ctx.DressWindow)
            ctx.DressWindow(this);
        WindowLook::setCaption(this, caption);
        // Fills the label and bar once, so the first paint shows the job's current state rather
        // than an empty window.
        update();
    }

    // Shows where the job is.
    void update()
    {
        // The label is set only when the sentence changed, so the 50 ms refresh leaves an
        // unchanged label alone.
        const QString sentence = m_progress.sentence();
        if (sentence != m_sentence->text())
            m_sentence->setText(sentence);
        const double fraction = m_progress.fraction();
        if (fraction < 0) {
            // A range of 0 to 0 makes QProgressBar show its busy animation instead of a level.
            m_bar->setRange(0, 0); // busy
        } else {
            m_bar->setRange(0, 1000);
            // Scaled to thousandths and clamped: 0.4567 gives 456 (truncated), and 1.2 gives 1000.
            m_bar->setValue(int(std::clamp(fraction, 0.0, 1.0) * 1000));
        }
        // After a stop is asked the button greys out even though the job is still cancellable, so
        // it cannot be pressed twice.
        const bool cancellable = m_progress.cancellable() && !m_progress.cancelled();
        if (cancellable != m_cancel->isEnabled())
            WindowButton::setEnabled(m_cancel, cancellable);
    }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        m_progress.cancel();
        // Ignoring the close keeps the window up until the job ends; reject below is overridden so
        // that Escape does not hide the dialog either.
        event->ignore();
    }
    void reject() override { m_progress.cancel(); }

private:
    // The Progress lives on runJob's stack and outlives this dialog, which is destroyed inside
    // runJob.
    Progress &m_progress;
    QLabel *m_sentence = nullptr;
    QProgressBar *m_bar = nullptr;
    QWidget *m_cancel = nullptr;
};

} // namespace

ProgressWindow::ProgressWindow(AppContext &ctx, QWidget *parent, const QString &caption)
    : m_ctx(ctx), m_parent(parent), m_caption(caption)
{
}

void ProgressWindow::runJob(const std::function<void(Progress &)> &job)
{
    Progress progress;
    std::exception_ptr failure;
    // The lambda captures progress and failure by reference; both stay alive until wait() below
    // returns. The exception is caught here because one escaping a thread function ends the
    // program.
    std::unique_ptr<QThread> worker(QThread::create([&] {
        try {
            job(progress);
        } catch (...) {
            failure = std::current_exception();
        }
    }));
    QEventLoop loop;
    bool ended = false;
    // Queued to this thread: the loop ends once it runs, wherever the job ended.
    QObject::connect(worker.get(), &QThread::finished, &loop, [&] {
        ended = true;
        loop.quit();
    });
    // Started only after the connection is made, so a job that ends at once cannot finish unseen.
    worker->start();

    // First the delay, the person's input held back: a short job shows nothing.
    QTimer delay;
    delay.setSingleShot(true);
    QObject::connect(&delay, &QTimer::timeout, &loop, &QEventLoop::quit);
    delay.start(m_delayMs);
    // Returns on the delay's timeout or on the job's end, whichever comes first; clicks and keys
    // stay queued meanwhile.
    loop.exec(QEventLoop::ExcludeUserInputEvents);

    // The delay has run out with the job still going, so the window is shown.
    if (!ended) {
        ProgressDialog window(m_ctx, m_parent, m_caption, progress);
        QTimer refresh;
        QObject::connect(&refresh, &QTimer::timeout, &window, [&window] { window.update(); });
        refresh.start(50);
        window.show();
        // Any return of exec that did not come from the finished handler simply goes back to
        // waiting.
        while (!ended)
            loop.exec();
        window.hide();
    }
    // Joins the thread even after finished was seen, before the QThread is deleted and before
    // failure is read.
    worker->wait();
    if (failure)
        std::rethrow_exception(failure);
}

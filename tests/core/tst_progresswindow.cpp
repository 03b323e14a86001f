/*
 * Tests ProgressWindow::run, which runs a job lambda on another thread and hands its return value
 * or exception back to the caller, while the calling thread keeps firing its own timers.
 * ShowCounter filters every application event and counts Show events of widgets named
 * ProgressWindow::WindowName. shownWindow finds such a window while it is visible, so a test can
 * tell whether and when the window appeared. Timers started on the test thread act on the window
 * while run is still waiting for the job, by clicking Cancel or closing it.
 */
#include "ProgressWindow.h"
#include "WindowFixture.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScopeGuard>
#include <QSemaphore>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// Counts every progress window that shows.
class ShowCounter : public QObject
{
public:
    int shown = 0;
    ShowCounter() { qApp->installEventFilter(this); }
    ~ShowCounter() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show &&
            watched->objectName() == QLatin1String(ProgressWindow::WindowName))
            ++shown;
        // Returning false passes every event on to its target, so counting never changes what the
        // window receives.
        return false;
    }
};

// Returns the first visible top-level progress window, or null when none is shown, as before the
// delay has passed or after run has returned.
QWidget *shownWindow()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible() &&
            window->objectName() == QLatin1String(ProgressWindow::WindowName))
            return window;
    }
    return nullptr;
}

} // namespace

class TestProgressWindow : public QObject
{
    Q_OBJECT
private slots:
    void fastJobShowsNothingAndGivesItsResult();
    void longJobShowsItsProgressAndStopsOnCancel();
    void cancelWaitsUntilStoppingIsSafe();
    void jobFailureReachesTheCaller();
};

void TestProgressWindow::fastJobShowsNothingAndGivesItsResult()
{
    WindowFixture fixture;
    ShowCounter counter;
    ProgressWindow window(fixture.ctx, nullptr, u"Copie"_s);
    Qt::HANDLE jobThread = nullptr;
    const QString result = window.run([&](Progress &progress) {
        progress.setSentence(u"vite"_s);
        jobThread = QThread::currentThreadId();
        return u"fait"_s;
    });
    QCOMPARE(result, u"fait"_s);
    // The job must have run, and on a thread other than the test's own.
    QVERIFY(jobThread != nullptr && jobThread != QThread::currentThreadId());
    // The job ends before the window's delay runs out, so no Show event reaches the counter.
    QCOMPARE(counter.shown, 0);
}

void TestProgressWindow::longJobShowsItsProgressAndStopsOnCancel()
{
    WindowFixture fixture;
    ShowCounter counter;
    ProgressWindow window(fixture.ctx, nullptr, u"Copie"_s);
    // At 50 ms, the window shows long before a job of up to 1000 steps of 10 ms each can finish.
    window.setDelay(50);

    // The window thread keeps running its timers (and painting) while the job works.
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(10);

    QString sentenceSeen;
    int barSeen = -1;
    QTimer clicker;
    QObject::connect(&clicker, &QTimer::timeout, [&] {
        QWidget *shown = shownWindow();
        // Acts only once the label carries the job's sentence, so the checks read what the job set
        // and not an empty window.
        if (!shown || shown->findChild<QLabel *>(u"Texte"_s)->text().isEmpty())
            return;
        sentenceSeen = shown->findChild<QLabel *>(u"Texte"_s)->text();
        barSeen = shown->findChild<QProgressBar *>(u"BP"_s)->value();
        QTest::mouseClick(shown->findChild<QWidget *>(QLatin1String(ProgressWindow::CancelName)),
                          Qt::LeftButton);
    });
    clicker.start(20);

    const int steps = window.run([](Progress &progress) {
        progress.setSentence(u"Copie de la base…"_s);
        progress.setCancellable(true);
        int done = 0;
        // done counts the steps that began before a cancel was seen, so a cancel keeps it below
        // 1000.
        for (; done < 1000 && !progress.cancelled(); ++done) {
            progress.setFraction(0.25);
            QThread::msleep(10);
        }
        return done;
    });
    QVERIFY2(steps < 1000, "the job was not stopped");
    QCOMPARE(counter.shown, 1);
    QCOMPARE(sentenceSeen, u"Copie de la base…"_s);
    // A fraction of 0.25 is expected to read 250 on the bar, so the bar counts in thousandths.
    QCOMPARE(barSeen, 250);
    // At least three 10 ms ticks prove the test thread's timers ran while run was waiting.
    QVERIFY(ticks >= 3);
    QVERIFY(!shownWindow());
}

void TestProgressWindow::cancelWaitsUntilStoppingIsSafe()
{
    WindowFixture fixture;
    ProgressWindow window(fixture.ctx, nullptr, u"Copie"_s);
    // With no delay the window shows as soon as the job starts, so the watch can find it.
    window.setDelay(0);
    // Cancel pressed (and the window closed) while a step that cannot be abandoned runs:
    // the button is disabled and the request is dropped, so neither that step nor the next
    // one sees a stop. The job waits in that step until the window has been acted on.
    bool buttonEnabled = true;
    std::atomic<bool> inUnsafeStep{false};
    QSemaphore acted;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!inUnsafeStep.load())
            return;
        watch.stop();
        // The guard releases the semaphore even when QVERIFY returns early, so the job thread is
        // never left waiting forever.
        const auto release = qScopeGuard([&] { acted.release(); });
        QWidget *shown = shownWindow();
        QVERIFY(shown);
        QWidget *cancel = shown->findChild<QWidget *>(QLatin1String(ProgressWindow::CancelName));
        buttonEnabled = cancel->isEnabled();
        QTest::mouseClick(cancel, Qt::LeftButton);
        shown->close();
    });
    watch.start();
    const QStringList steps = window.run([&](Progress &progress) {
        QStringList done;
        inUnsafeStep = true;
        // Blocks the job until the watch has clicked Cancel and closed the window.
        acted.acquire();
        done << (progress.cancelled() ? u"stopped"_s : u"renamed"_s);
        // Becoming cancellable again must not revive the click made while the job could not stop.
        progress.setCancellable(true);
        done << (progress.cancelled() ? u"stopped"_s : u"second"_s);
        return done;
    });
    QVERIFY(!buttonEnabled);
    QCOMPARE(steps, (QStringList{u"renamed"_s, u"second"_s}));
}

void TestProgressWindow::jobFailureReachesTheCaller()
{
    WindowFixture fixture;
    ProgressWindow window(fixture.ctx, nullptr, u"Copie"_s);
    QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                             window.run([](Progress &) -> int { throw std::runtime_error("x"); }));
}

QTEST_MAIN(TestProgressWindow)
#include "tst_progresswindow.moc"

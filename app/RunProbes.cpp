#include "RunProbes.h"

#include "CommandRegistry.h"
#include "FrmMain.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// KADRUN_EXIT_AFTER_FIRST_PAINT=1 (the start-up benchmark): at the main window's first
// paint, and again once the grid shows the sales, print the time and the peak memory; end
// after both.
class FirstPaintProbe : public QObject
{
public:
    using QObject::QObject;

    void salesLoaded()
    {
        m_loaded = true;
        report("grid-filled-epoch-ms");
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            report("first-paint-epoch-ms");
        }
        return false;
    }

private:
    void report(const char *what)
    {
        QFile status(u"/proc/self/status"_s);
        QByteArray peak = "?";
        if (status.open(QIODevice::ReadOnly)) {
            for (const QByteArray &line : status.readAll().split('\n'))
                if (line.startsWith("VmHWM:"))
                    peak = line.mid(6).trimmed();
        }
        std::printf("%s %lld peak %s\n", what,
                    static_cast<long long>(QDateTime::currentMSecsSinceEpoch()), peak.constData());
        std::fflush(stdout);
        if (m_painted && m_loaded)
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    }

    bool m_painted = false;
    bool m_loaded = false;
};

} // namespace

void installRunProbes(FrmMain &window)
{
    if (qEnvironmentVariableIntValue("KADRUN_EXIT_AFTER_FIRST_PAINT") == 1) {
        auto *firstPaint = new FirstPaintProbe(&window);
        window.installEventFilter(firstPaint);
        QObject::connect(&window, &FrmMain::salesLoaded, firstPaint, &FirstPaintProbe::salesLoaded);
    }
    // KADRUN_SCREENSHOT=<file.png> (tests/screenshots): once the window has settled, save
    // the whole screen, with the menu named by KADRUN_SCREENSHOT_MENU open, then end.
    const QString screenshot = qEnvironmentVariable("KADRUN_SCREENSHOT");
    if (!screenshot.isEmpty()) {
        QTimer::singleShot(1500, &window, [&window, screenshot] {
            const QString menu = qEnvironmentVariable("KADRUN_SCREENSHOT_MENU");
            if (!menu.isEmpty())
                window.commands().popup(menu, window.mapToGlobal(QPoint(260, 160)));
            QTimer::singleShot(700, &window, [&window, screenshot] {
                window.screen()->grabWindow(0).save(screenshot);
                QCoreApplication::exit(0);
            });
        });
    }
}

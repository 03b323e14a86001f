#include "WindowGeometry.h"

#include "SettingsStore.h"
#include "Units.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {
enum StoredWindowState
{
    Normal = 0,
    Minimised = 1,
    Maximised = 2
};

QRect screenRect(const QWidget *window)
{
    const QScreen *screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

// A place stored while another screen was attached, or another screen layout: when no
// screen shows enough of the window to take hold of it, it moves onto the nearest screen,
// whole when it fits.
void keepOnScreen(QWidget *window)
{
    const QRect frame(window->pos(), window->size());
    const QSize enough(std::min(frame.width(), 100), std::min(frame.height(), 50));
    const QList<QScreen *> screens = QGuiApplication::screens();
    QScreen *nearest = nullptr;
    qint64 nearestDistance = 0;
    for (QScreen *screen : screens) {
        const QRect area = screen->availableGeometry();
        const QRect shown = area.intersected(frame);
        if (shown.width() >= enough.width() && shown.height() >= enough.height())
            return;
        const QPoint centre = frame.center();
        const qint64 dx = std::max({area.left() - centre.x(), 0, centre.x() - area.right()});
        const qint64 dy = std::max({area.top() - centre.y(), 0, centre.y() - area.bottom()});
        if (!nearest || dx * dx + dy * dy < nearestDistance) {
            nearest = screen;
            nearestDistance = dx * dx + dy * dy;
        }
    }
    if (!nearest)
        return;
    const QRect area = nearest->availableGeometry();
    window->move(
        std::clamp(frame.x(), area.left(), std::max(area.left(), area.right() + 1 - frame.width())),
        std::clamp(frame.y(), area.top(),
                   std::max(area.top(), area.bottom() + 1 - frame.height())));
}

double stored(const SettingsStore &settings, const TwipsKey &key, double fallback)
{
    return settings.get(key).value_or(fallback);
}
} // namespace

QString WindowGeometry::twipsText(double twips)
{
    return SettingText::formatTwips(twips);
}

std::optional<double> WindowGeometry::twipsValue(const QString &text)
{
    return SettingText::parseTwips(text).value_or(std::nullopt);
}

void WindowGeometry::restoreMainWindow(QWidget *window, const SettingsStore &settings)
{
    if (!window)
        return;
    const int state = settings.get(Settings::WindowState);
    if (state != Normal && state != Minimised) {
        window->setWindowState(Qt::WindowMaximized);
        return;
    }
    const QRect screen = screenRect(window);
    const double screenWidth = Twips::fromPixels(screen.width(), window);
    const double screenHeight = Twips::fromPixels(screen.height(), window);
    // The centred place comes from the size the window has now, before the stored one.
    const double left = stored(settings, Settings::WindowLeft,
                               Twips::fromPixels(screen.x(), window) +
                                   (screenWidth - Twips::fromPixels(window->width(), window)) / 2);
    const double top = stored(settings, Settings::WindowTop,
                              Twips::fromPixels(screen.y(), window) +
                                  (screenHeight - Twips::fromPixels(window->height(), window)) / 2);
    const double width = stored(settings, Settings::WindowWidth, 12000);
    const double height = stored(settings, Settings::WindowHeight, 8000);
    window->setWindowState(Qt::WindowNoState);
    window->move(Twips::toPixels(left, window), Twips::toPixels(top, window));
    window->resize(Twips::toPixels(width, window), Twips::toPixels(height, window));
    keepOnScreen(window);
    if (state == Minimised)
        window->setWindowState(Qt::WindowMinimized);
}

void WindowGeometry::saveMainWindow(const QWidget *window, SettingsStore &settings)
{
    if (!window)
        return;
    const int state = window->isMaximized()   ? Maximised
                      : window->isMinimized() ? Minimised
                                              : Normal;
    settings.set(Settings::WindowState, state);
    if (state == Maximised)
        return;
    // A minimised window still has the place and size it will come back to.
    savePosition(window, settings, Settings::WindowLeft, Settings::WindowTop);
    settings.set(Settings::WindowWidth, Twips::fromPixels(window->width(), window));
    settings.set(Settings::WindowHeight, Twips::fromPixels(window->height(), window));
}

bool WindowGeometry::restorePosition(QWidget *window, const SettingsStore &settings,
                                     const TwipsKey &left, const TwipsKey &top)
{
    const std::optional<double> x = settings.get(left);
    const std::optional<double> y = settings.get(top);
    if (!window || !x || !y)
        return false;
    window->move(Twips::toPixels(*x, window), Twips::toPixels(*y, window));
    keepOnScreen(window);
    return true;
}

void WindowGeometry::savePosition(const QWidget *window, SettingsStore &settings,
                                  const TwipsKey &left, const TwipsKey &top)
{
    if (!window)
        return;
    settings.set(left, Twips::fromPixels(window->x(), window));
    settings.set(top, Twips::fromPixels(window->y(), window));
}

void WindowGeometry::centre(QWidget *window)
{
    if (!window)
        return;
    const QRect screen = screenRect(window);
    window->move(screen.x() + (screen.width() - window->width()) / 2,
                 screen.y() + (screen.height() - window->height()) / 2);
}

namespace {
enum class SizeRule
{
    WindowMinimum, // the window's minimum size
    WindowFixed,   // the window's size: its border cannot be dragged
    ControlMinimumHeight,
    ControlFixedHeight,
    ControlFixedWidth,
};

// Sets a window's or a control's size limits again whenever what its content needs may have
// changed: the given size, or more where the content needs more at the font in use.
class MinimumSizeRule : public QObject
{
public:
    MinimumSizeRule(QWidget *widget, int widthTwips, int heightTwips, SizeRule rule)
        : QObject(widget), m_widget(widget), m_widthTwips(widthTwips), m_heightTwips(heightTwips),
          m_rule(rule)
    {
        setObjectName(QString::fromLatin1(Name));
        widget->installEventFilter(this);
        apply();
    }

    void apply()
    {
        const QLayout *layout = m_widget->layout();
        switch (m_rule) {
        case SizeRule::WindowMinimum:
        case SizeRule::WindowFixed: {
            if (m_rule == SizeRule::WindowFixed && !layout)
                return; // placed by hand: the window keeps the size it gives itself
            const QSize smallest = windowSize(layout);
            if (m_widget->minimumSize() != smallest)
                m_widget->setMinimumSize(smallest);
            if (m_rule == SizeRule::WindowFixed && m_widget->maximumSize() != smallest)
                m_widget->setMaximumSize(smallest);
            break;
        }
        case SizeRule::ControlMinimumHeight:
        case SizeRule::ControlFixedHeight: {
            const int content =
                layout ? layout->totalMinimumSize().height() : m_widget->minimumSizeHint().height();
            const int height = qMax(Twips::toPixels(m_heightTwips, m_widget), content);
            if (m_widget->minimumHeight() != height)
                m_widget->setMinimumHeight(height);
            if (m_rule == SizeRule::ControlFixedHeight && m_widget->maximumHeight() != height)
                m_widget->setMaximumHeight(height);
            break;
        }
        case SizeRule::ControlFixedWidth: {
            const int content =
                layout ? layout->totalMinimumSize().width() : m_widget->minimumSizeHint().width();
            const int width = qMax(Twips::toPixels(m_widthTwips, m_widget), content);
            if (m_widget->minimumWidth() != width || m_widget->maximumWidth() != width)
                m_widget->setFixedWidth(width);
            break;
        }
        }
    }

    static constexpr const char *Name = "MinimumSizeRule";

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_widget) {
            switch (event->type()) {
            case QEvent::LayoutRequest:
            case QEvent::FontChange:
            case QEvent::StyleChange:
            case QEvent::Show:
                // After the widget's own handling, which may lay it out anew.
                QMetaObject::invokeMethod(this, &MinimumSizeRule::apply, Qt::QueuedConnection);
                break;
            default:
                break;
            }
        }
        return false;
    }

private:
    QSize windowSize(const QLayout *layout) const
    {
        QSize smallest(Twips::toPixels(m_widthTwips, m_widget),
                       Twips::toPixels(m_heightTwips, m_widget));
        if (!layout)
            return smallest.expandedTo(m_widget->minimumSizeHint()); // a control
        smallest = smallest.expandedTo(layout->totalMinimumSize());
        // Wrapped text takes more lines in a narrower window: the height it needs at the
        // smallest width is enough at any width.
        if (layout->hasHeightForWidth())
            smallest.setHeight(
                qMax(smallest.height(), layout->totalMinimumHeightForWidth(smallest.width())));
        return smallest;
    }

    QWidget *m_widget;
    int m_widthTwips;
    int m_heightTwips;
    SizeRule m_rule;
};

MinimumSizeRule *ruleOf(QWidget *widget)
{
    // Only this file makes an object of that name.
    return static_cast<MinimumSizeRule *>(widget->findChild<QObject *>(
        QString::fromLatin1(MinimumSizeRule::Name), Qt::FindDirectChildrenOnly));
}

void hook(QWidget *widget, int widthTwips, int heightTwips, SizeRule rule)
{
    if (!widget)
        return;
    delete ruleOf(widget);
    new MinimumSizeRule(widget, widthTwips, heightTwips, rule);
}
} // namespace

void HookMinimumSize(QWidget *window, int widthTwips, int heightTwips)
{
    hook(window, widthTwips, heightTwips, SizeRule::WindowMinimum);
}

void HookFixedSize(QWidget *window, int widthTwips, int heightTwips)
{
    if (!window)
        return;
    window->setFixedSize(Twips::toPixels(widthTwips, window), Twips::toPixels(heightTwips, window));
    hook(window, widthTwips, heightTwips, SizeRule::WindowFixed);
}

void HookMinimumHeight(QWidget *control, int heightTwips)
{
    hook(control, 0, heightTwips, SizeRule::ControlMinimumHeight);
}

void HookFixedHeight(QWidget *control, int heightTwips)
{
    hook(control, 0, heightTwips, SizeRule::ControlFixedHeight);
}

void HookFixedWidth(QWidget *control, int widthTwips)
{
    hook(control, widthTwips, 0, SizeRule::ControlFixedWidth);
}

void UnhookMinimumSize(QWidget *window)
{
    if (!window)
        return;
    delete ruleOf(window);
    window->setMinimumSize(0, 0);
}

#include "WindowGeometry.h"

#include "SettingsStore.h"
#include "Units.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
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

const QScreen *screenOf(const QWidget *window)
{
    const QScreen *screen = window->screen();
    return screen ? screen : QGuiApplication::primaryScreen();
}

QRect screenRect(const QWidget *window)
{
    const QScreen *screen = screenOf(window);
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

// The screen's area less the panels and docks.
QRect freeArea(const QWidget *window)
{
    const QScreen *screen = screenOf(window);
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

// The most a window's own area may take: the free area less the frame the window manager
// draws around it (known once the window has been shown).
QSize roomFor(const QWidget *window)
{
    const QSize frame = window->frameGeometry().size() - window->size();
    return (freeArea(window).size() - frame).expandedTo(QSize(1, 1));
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

constexpr const char *FitScrollName = "ScreenFitScroll";

// What a window whose content FitToScreen put in a scroll area needs to show that content
// whole, with room for a vertical scroll bar (nothing for any other window).
QSize unscrolledNeed(const QWidget *window)
{
    const auto *scroll = window->findChild<const QScrollArea *>(QString::fromLatin1(FitScrollName),
                                                                Qt::FindDirectChildrenOnly);
    const QLayout *layout = window->layout();
    if (!scroll || !scroll->widget() || !layout)
        return {};
    QSize need = layout->totalMinimumSize() - scroll->minimumSizeHint() +
                 scroll->widget()->minimumSizeHint();
    need.rwidth() += scroll->verticalScrollBar()->sizeHint().width();
    return need;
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
    // The centred place comes from the size the window has now, before the stored one.
    const double left =
        stored(settings, Settings::WindowLeft,
               Twips::placeFromPixels(screen.x() + (screen.width() - window->width()) / 2));
    const double top =
        stored(settings, Settings::WindowTop,
               Twips::placeFromPixels(screen.y() + (screen.height() - window->height()) / 2));
    const double width = stored(settings, Settings::WindowWidth, 12000);
    const double height = stored(settings, Settings::WindowHeight, 8000);
    window->setWindowState(Qt::WindowNoState);
    window->move(Twips::placeToPixels(left), Twips::placeToPixels(top));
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
    window->move(Twips::placeToPixels(*x), Twips::placeToPixels(*y));
    keepOnScreen(window);
    return true;
}

void WindowGeometry::savePosition(const QWidget *window, SettingsStore &settings,
                                  const TwipsKey &left, const TwipsKey &top)
{
    if (!window)
        return;
    settings.set(left, Twips::placeFromPixels(window->x()));
    settings.set(top, Twips::placeFromPixels(window->y()));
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
        smallest =
            smallest.expandedTo(layout->totalMinimumSize()).expandedTo(unscrolledNeed(m_widget));
        // Wrapped text takes more lines in a narrower window: the height it needs at the
        // smallest width is enough at any width.
        if (layout->hasHeightForWidth())
            smallest.setHeight(
                qMax(smallest.height(), layout->totalMinimumHeightForWidth(smallest.width())));
        // Never more than the screen holds: what does not fit then scrolls (FitToScreen).
        return smallest.boundedTo(roomFor(m_widget));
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

namespace {
// Keeps its window on the screen whenever it is shown; see FitToScreen.
class ScreenFit : public QObject
{
public:
    ScreenFit(QWidget *window, bool centreFirstTime)
        : QObject(window), m_window(window), m_centre(centreFirstTime)
    {
        setObjectName(QString::fromLatin1(Name));
        window->installEventFilter(this);
    }

    static constexpr const char *Name = "ScreenFit";
    static constexpr const char *ContentName = "ScreenFitContent";
    static constexpr const char *ButtonBandName = "BBBB"; // WindowLook::addButtonBand's

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window)
            return false;
        // Sent before the window reaches the screen, once its first size is set.
        if (event->type() == QEvent::Show) {
            fit();
            // and again once the window has had its first layout on the screen
            QMetaObject::invokeMethod(this, &ScreenFit::refit, Qt::QueuedConnection);
        }
        // The content may need more room later: a larger font, longer captions.
        else if (event->type() == QEvent::LayoutRequest && canScroll() && m_window->isVisible())
            QMetaObject::invokeMethod(this, &ScreenFit::refit, Qt::QueuedConnection);
        return false;
    }

private:
    void fit()
    {
        // A maximised or full-screen window is the window manager's to place.
        if (m_window->windowState() &
            (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
            return;
        const QSize room = roomFor(m_window);
        if (canScroll() && !fits(needed(), room))
            scrollContent(room);
        m_window->setMinimumSize(
            m_window->minimumSize().expandedTo(unscrolledNeed(m_window)).boundedTo(room));
        m_window->setMaximumSize(m_window->maximumSize().boundedTo(
            QSize(std::max(room.width(), m_window->minimumWidth()),
                  std::max(room.height(), m_window->minimumHeight()))));
        m_window->resize(m_window->size().expandedTo(m_window->minimumSize()).boundedTo(room));

        const QRect area = freeArea(m_window);
        const QSize frame = m_window->frameGeometry().size().expandedTo(m_window->size());
        QPoint place = m_window->pos();
        if (m_centre)
            place = QPoint(area.x() + (area.width() - frame.width()) / 2,
                           area.y() + (area.height() - frame.height()) / 2);
        m_centre = false;
        place.setX(std::clamp(place.x(), area.left(),
                              std::max(area.left(), area.right() + 1 - frame.width())));
        place.setY(std::clamp(place.y(), area.top(),
                              std::max(area.top(), area.bottom() + 1 - frame.height())));
        m_window->move(place);
    }

    // Once content has outgrown the screen, it scrolls.
    void refit()
    {
        if (canScroll() && !fits(needed(), roomFor(m_window)))
            fit();
    }

    bool canScroll() const
    {
        const auto *main = qobject_cast<const QMainWindow *>(m_window);
        return !m_scrolls &&
               (main ? main->centralWidget() != nullptr : m_window->layout() != nullptr);
    }

    QSize needed() const
    {
        QSize size = m_window->minimumSize();
        // A main window's layout is slow to learn what its central part needs: that part's
        // own minimum, with the bars around it.
        if (const auto *main = qobject_cast<const QMainWindow *>(m_window))
            if (const QWidget *central = main->centralWidget())
                size = size.expandedTo(central->minimumSizeHint() + main->size() - central->size());
        if (const QLayout *layout = m_window->layout()) {
            size = size.expandedTo(layout->totalMinimumSize());
            if (layout->hasHeightForWidth())
                size.setHeight(
                    std::max(size.height(), layout->totalMinimumHeightForWidth(size.width())));
        }
        return size;
    }

    static bool fits(const QSize &size, const QSize &room)
    {
        return size.width() <= room.width() && size.height() <= room.height();
    }

    // The window's layout, with its controls, moves into a scroll area that fills the
    // window; a main window's central part does, between its bars.
    void scrollContent(const QSize &room)
    {
        auto *scroll = new QScrollArea(m_window);
        scroll->setObjectName(QString::fromLatin1(FitScrollName));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        m_scrolls = true;
        // A control dressed by a style sheet takes no font from a new parent: the moved
        // controls keep the fonts they have.
        QList<std::pair<QWidget *, QFont>> fonts;
        for (QWidget *control : m_window->findChildren<QWidget *>())
            fonts.append({control, control->font()});
        const auto keepFonts = qScopeGuard([&fonts] {
            for (const auto &[control, font] : fonts)
                if (control->font() != font)
                    control->setFont(font);
        });
        if (auto *main = qobject_cast<QMainWindow *>(m_window)) {
            scroll->setWidget(main->takeCentralWidget());
            main->setCentralWidget(scroll);
            scroll->show();
            if (MinimumSizeRule *rule = ruleOf(m_window))
                rule->apply();
            return;
        }
        QLayout *layout = m_window->layout();
        // The buttons stay in view, under what scrolls, when they fit the screen's width.
        QWidget *buttons = buttonBand(layout);
        if (buttons && buttons->minimumSizeHint().width() > room.width())
            buttons = nullptr;
        if (buttons)
            layout->removeWidget(buttons);
        auto *content = new QWidget;
        content->setObjectName(QString::fromLatin1(ContentName));
        content->setLayout(layout); // Qt takes it off the window, with its controls
        scroll->setWidget(content);
        auto *outer = new QVBoxLayout(m_window);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->addWidget(scroll);
        if (buttons) {
            const QMargins margins = layout->contentsMargins();
            auto *band = new QHBoxLayout;
            band->setContentsMargins(margins.left(), 0, margins.right(), margins.bottom());
            band->addWidget(buttons);
            outer->addLayout(band);
        }
        scroll->show();
        if (MinimumSizeRule *rule = ruleOf(m_window))
            rule->apply();
    }

    // The row of buttons at the foot of a window's column, if it has one.
    static QWidget *buttonBand(QLayout *layout)
    {
        const auto *column = qobject_cast<QBoxLayout *>(layout);
        if (!column || column->count() == 0)
            return nullptr;
        QWidget *last = column->itemAt(column->count() - 1)->widget();
        if (last && (qobject_cast<QDialogButtonBox *>(last) ||
                     last->objectName() == QLatin1String(ButtonBandName)))
            return last;
        return nullptr;
    }

    QWidget *m_window;
    bool m_centre;
    bool m_scrolls = false;
};
} // namespace

void FitToScreen(QWidget *window, bool centreFirstTime)
{
    if (!window || window->findChild<QObject *>(QString::fromLatin1(ScreenFit::Name),
                                                Qt::FindDirectChildrenOnly))
        return;
    new ScreenFit(window, centreFirstTime);
}

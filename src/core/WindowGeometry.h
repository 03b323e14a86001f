#pragma once

#include <QString>

#include <optional>

class QWidget;
class SettingsStore;
template <typename T> struct SettingKey;
using TwipsKey = SettingKey<std::optional<double>>;

// Stores and restores where windows are, in twips, as the settings keep them: a position
// or size is the text of a single-precision number ("12000", "1234.5"), the window state
// the text of a whole number.
namespace WindowGeometry {
// The main window's state ("Screen"/"WindowState": 0 normal, 1 minimised, 2 maximised,
// default 2) and, when not maximised, its place and size. Missing Left and Top centre the
// window on its screen from its size before the stored size is applied; missing Width and
// Height are 12000 × 8000.
void restoreMainWindow(QWidget *window, const SettingsStore &settings);
// Writes "Screen"/"WindowState" and, when the window is not maximised, "Left", "Top",
// "Width" and "Height" (the size it has when shown normally).
void saveMainWindow(const QWidget *window, SettingsStore &settings);

// A secondary window's stored place; false (window untouched) when either key is absent
// or not a usable number.
bool restorePosition(QWidget *window, const SettingsStore &settings, const TwipsKey &left,
                     const TwipsKey &top);
void savePosition(const QWidget *window, SettingsStore &settings, const TwipsKey &left,
                  const TwipsKey &top);
// Puts the window in the middle of its screen.
void centre(QWidget *window);

// The stored text of a length in twips, and back. A text that is no finite number in the
// range a screen can hold reads as nothing.
QString twipsText(double twips);
std::optional<double> twipsValue(const QString &text);
} // namespace WindowGeometry

// Keeps a window on the screen it opens on, whenever it is shown: its size at most the
// screen's free area, its place inside it, centred the first time when asked. Content that
// needs more room than the screen has is shown in a scroll area (named ScreenFitScroll)
// rather than making the window larger than the screen.
void FitToScreen(QWidget *window, bool centreFirstTime);

// A window's minimum size: the given size in twips, or more where the window's content
// needs more at the font in use (never more than its screen's free area) (a larger font, longer
// captions after a language switch), so that nothing in it is cut; it follows later changes of
// fonts and captions. The window cannot be made smaller by dragging its border. Unhooking lifts the
// rule. Given a control (a button), the same rule keeps its layout from squeezing it below its
// design size or below what its caption needs at the font in use.
void HookMinimumSize(QWidget *window, int widthTwips, int heightTwips);
// The same rule for a window whose border cannot be dragged at all: its size is the given
// size in twips, or the size its content needs when that is more. A window that places its
// controls by hand (no layout) starts at the given size and sizes itself from then on.
void HookFixedSize(QWidget *window, int widthTwips, int heightTwips);
// A control's height or width (a band, a button, a panel) given in twips as the windows are
// designed: at least that, or what its content needs when that is more; fixed keeps it
// from growing further in its layout. Hooking again replaces the rule.
void HookMinimumHeight(QWidget *control, int heightTwips);
void HookFixedHeight(QWidget *control, int heightTwips);
void HookFixedWidth(QWidget *control, int widthTwips);
void UnhookMinimumSize(QWidget *window);

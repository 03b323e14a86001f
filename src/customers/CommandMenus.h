#pragma once

#include <QString>

class QPoint;

// What the customers window needs of the main window's command items: their enabled
// states and the context menus that show them. The main window's command registry stands
// behind it; a test records the calls.
class CommandMenus
{
public:
    virtual ~CommandMenus() = default;
    virtual void setCommandEnabled(const QString &key, bool enabled) = 0;
    // Shows a menu of command items as a context menu at a screen point.
    virtual void popup(const QString &barKey, const QPoint &screenPoint) = 0;
};

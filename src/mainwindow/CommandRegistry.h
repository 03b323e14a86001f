#pragma once

#include "CommandItem.h"

#include <QHash>
#include <QKeySequence>
#include <QObject>
#include <QStringList>

class QActionGroup;
class QMenu;
class QPoint;
class QWidget;

// Every command item and every menu ("bar") of the main window, each found by its key.
// Menus show the items themselves, so a state set on an item shows in every menu at once.
class CommandRegistry : public QObject
{
    Q_OBJECT
public:
    // menuParent: the window that owns the menus (they take its style sheet).
    explicit CommandRegistry(QWidget *menuParent);

    CommandItem *add(const QString &key, const QString &caption, CommandItem::Style style,
                     const QString &tooltip = {}, const QKeySequence &shortcut = {},
                     const QIcon &icon = {});
    // nullptr when no item has that key: stored settings may name one that is gone.
    CommandItem *item(const QString &key) const;
    bool contains(const QString &key) const { return m_items.contains(key); }
    QStringList keys() const { return m_order; }

    QMenu *addBar(const QString &key, const QString &title = {});
    QMenu *bar(const QString &key) const { return m_bars.value(key); }
    QStringList barKeys() const { return m_bars.keys(); }
    // Appends an existing item to a menu. The radio items first listed in one menu form
    // one group: picking one unchecks the others.
    void place(const QString &barKey, const QString &itemKey);
    // Appends items as a grid of swatches (the colour palette) in one row of the menu.
    void placeGrid(const QString &barKey, const QStringList &itemKeys, int columns);
    // The item keys of a menu, top to bottom.
    QStringList barItems(const QString &barKey) const { return m_barItems.value(barKey); }
    void setDropDown(const QString &itemKey, const QString &barKey);

    // Shorthands that ignore a missing key.
    void setChecked(const QString &key, bool checked);
    bool isChecked(const QString &key) const;
    void setEnabled(const QString &key, bool enabled);
    bool isEnabled(const QString &key) const;
    void setCaption(const QString &key, const QString &caption);
    QString caption(const QString &key) const;

    // Shows a menu as a context menu at a screen point.
    void popup(const QString &barKey, const QPoint &screenPoint);

signals:
    // The user (or a test) picked an item. Check and radio items have already changed
    // their check mark.
    void picked(CommandItem *item);

private:
    QWidget *m_menuParent;
    QHash<QString, CommandItem *> m_items;
    QStringList m_order;
    QHash<QString, QMenu *> m_bars;
    QHash<QString, QStringList> m_barItems;
    QHash<QString, QActionGroup *> m_radioGroups;
};

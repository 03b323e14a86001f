/*
 * Keeps command items and menus in hashes by key, with lists that keep the order of adding and
 * placing, which QHash does not. Each item's triggered signal is relayed as picked. Items and
 * menus must be added before place, placeGrid or setDropDown name them. These methods and the
 * shorthands return quietly on an unknown key. Radio exclusivity comes from one QActionGroup per
 * menu key, made when first needed.
 */
#include "CommandRegistry.h"

#include "PlainText.h"

#include <QActionGroup>
#include <QApplication>
#include <QGridLayout>
#include <QMenu>
#include <QToolButton>
#include <QWidgetAction>

using namespace Qt::StringLiterals;

namespace {

// Dynamic property that marks an item whose tooltip came from add, so that caption changes leave
// that tooltip alone.
constexpr const char *OwnToolTip = "ownToolTip";

// A command without a tooltip of its own shows its caption as one (on a toolbar button):
// set explicitly, so that it is shown as text and not read as HTML.
void captionAsToolTip(QAction *command)
{
    if (command->property(OwnToolTip).toBool())
        return;
    // Clearing first makes QAction::toolTip() fall back to the caption with its & mnemonics
    // removed. That text is then rewrapped as plain text.
    command->setToolTip({});
    command->setToolTip(PlainText::toolTip(command->toolTip()));
}

} // namespace

CommandRegistry::CommandRegistry(QWidget *menuParent)
    : QObject(menuParent), m_menuParent(menuParent)
{
}

CommandItem *CommandRegistry::add(const QString &key, const QString &caption,
                                  CommandItem::Style style, const QString &tooltip,
                                  const QKeySequence &shortcut, const QIcon &icon)
{
    // Keys must be unique. In release builds a duplicate would replace the hash entry, while its
    // key would be appended to the order list a second time.
    Q_ASSERT(!m_items.contains(key));
    auto *command = new CommandItem(key, style, this);
    command->setText(caption);
    if (!tooltip.isEmpty()) {
        command->setToolTip(PlainText::toolTip(tooltip));
        command->setProperty(OwnToolTip, true);
    }
    captionAsToolTip(command);
    if (!shortcut.isEmpty()) {
        command->setShortcut(shortcut);
        // Menus may never be open; the main window listens for the keys itself.
        if (m_menuParent)
            m_menuParent->addAction(command);
    }
    if (!icon.isNull())
        command->setIcon(icon);
    connect(command, &QAction::triggered, this, [this, command] { emit picked(command); });
    m_items.insert(key, command);
    m_order.append(key);
    return command;
}

CommandItem *CommandRegistry::item(const QString &key) const
{
    return m_items.value(key);
}

QMenu *CommandRegistry::addBar(const QString &key, const QString &title)
{
    Q_ASSERT(!m_bars.contains(key));
    auto *menu = new QMenu(title, m_menuParent);
    menu->setObjectName(key);
    menu->setToolTipsVisible(true);
    m_bars.insert(key, menu);
    m_barItems.insert(key, {});
    return menu;
}

void CommandRegistry::place(const QString &barKey, const QString &itemKey)
{
    QMenu *menu = bar(barKey);
    CommandItem *command = item(itemKey);
    if (!menu || !command)
        return;
    menu->addAction(command);
    m_barItems[barKey].append(itemKey);
    // A radio item belongs to the group of the first menu that lists it, so that a menu
    // gathering items of several menus does not tie them together.
    if (command->style() == CommandItem::Style::Radio && !command->actionGroup()) {
        // A reference into the hash: operator[] makes a null slot for a new menu key, and the new
        // group is written straight into that slot.
        QActionGroup *&group = m_radioGroups[barKey];
        if (!group) {
            group = new QActionGroup(this);
            group->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
        }
        group->addAction(command);
    }
}

void CommandRegistry::placeGrid(const QString &barKey, const QStringList &itemKeys, int columns)
{
    QMenu *menu = bar(barKey);
    if (!menu)
        return;
    auto *grid = new QWidget(menu);
    // Named after the bar key plus :GRID, so each menu's grid has its own name.
    grid->setObjectName(barKey + u":GRID"_s);
    auto *layout = new QGridLayout(grid);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(2);
    // Radio items in the grid share the menu's group with any radio items that place has already
    // put in that menu.
    QActionGroup *&group = m_radioGroups[barKey];
    if (!group)
        group = new QActionGroup(this);
    int index = 0;
    for (const QString &key : itemKeys) {
        CommandItem *command = item(key);
        if (!command)
            continue;
        auto *swatchButton = new QToolButton(grid);
        swatchButton->setDefaultAction(command);
        swatchButton->setAutoRaise(true);
        swatchButton->setObjectName(key);
        // Fills rows left to right, so columns must be above zero. With 8 columns, the 11th key
        // (index 10) lands in row 1, column 2.
        layout->addWidget(swatchButton, index / columns, index % columns);
        if (command->style() == CommandItem::Style::Radio)
            group->addAction(command);
        // A button inside a menu does not close it: close every open menu once picked.
        connect(command, &QAction::triggered, grid, [] {
            while (QWidget *open = QApplication::activePopupWidget())
                open->close();
        });
        m_barItems[barKey].append(key);
        ++index;
    }
    // The whole grid sits in the menu as one widget action, after any items placed before it.
    auto *holder = new QWidgetAction(menu);
    holder->setDefaultWidget(grid);
    menu->addAction(holder);
}

void CommandRegistry::setDropDown(const QString &itemKey, const QString &barKey)
{
    CommandItem *command = item(itemKey);
    QMenu *menu = bar(barKey);
    if (!command || !menu)
        return;
    // The drop-down menu takes the item's caption; setCaption keeps the two in step afterwards.
    menu->setTitle(command->text());
    command->setMenu(menu);
}

void CommandRegistry::setChecked(const QString &key, bool checked)
{
    if (CommandItem *command = item(key))
        command->setChecked(checked);
}

bool CommandRegistry::isChecked(const QString &key) const
{
    const CommandItem *command = item(key);
    return command && command->isChecked();
}

void CommandRegistry::setEnabled(const QString &key, bool enabled)
{
    if (CommandItem *command = item(key))
        command->setEnabled(enabled);
}

bool CommandRegistry::isEnabled(const QString &key) const
{
    const CommandItem *command = item(key);
    return command && command->isEnabled();
}

void CommandRegistry::setCaption(const QString &key, const QString &caption)
{
    if (CommandItem *command = item(key)) {
        command->setText(caption);
        // Rebuilds the tooltip taken from the caption; an item with its own tooltip keeps it.
        captionAsToolTip(command);
        if (QMenu *menu = command->menu())
            menu->setTitle(caption);
    }
}

QString CommandRegistry::caption(const QString &key) const
{
    const CommandItem *command = item(key);
    return command ? command->text() : QString();
}

void CommandRegistry::popup(const QString &barKey, const QPoint &screenPoint)
{
    if (QMenu *menu = bar(barKey))
        menu->popup(screenPoint);
}

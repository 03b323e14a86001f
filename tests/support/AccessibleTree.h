#pragma once

// A window as accessibility tools see it: its buttons and inputs, found by walking the
// accessible tree from the window down, as a screen reader does.

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

struct AccessibleControl
{
    QAccessibleInterface *face = nullptr;
    QString where; // the object names from the window down, for failure messages
    QAccessible::Role role = QAccessible::NoRole;
    QString name;
    QStringList actions;
    bool isButton = false;
};

namespace AccessibleTree {

using namespace Qt::StringLiterals;

inline bool isButtonRole(QAccessible::Role role)
{
    return role == QAccessible::Button || role == QAccessible::CheckBox ||
           role == QAccessible::RadioButton || role == QAccessible::ButtonMenu ||
           role == QAccessible::ButtonDropDown;
}

// Inputs: what takes a value or a choice from the user.
inline bool isInputRole(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::EditableText:
    case QAccessible::ComboBox:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::Dial:
    case QAccessible::List:
    case QAccessible::Tree:
    case QAccessible::Table:
        return true;
    default:
        return false;
    }
}

// Tools read an input's parts (a list's rows, a combo box's own text box, a scroll bar's
// arrows) through the input itself: the walk stops there.
inline bool isComposite(QAccessible::Role role)
{
    return isInputRole(role) || role == QAccessible::ScrollBar;
}

inline void collect(QAccessibleInterface *face, const QString &where,
                    QList<AccessibleControl> &controls)
{
    for (int i = 0; i < face->childCount(); ++i) {
        QAccessibleInterface *child = face->child(i);
        if (!child)
            continue;
        const QAccessible::Role role = child->role();
        QString path = where;
        if (child->object() && !child->object()->objectName().isEmpty())
            path += u'/' + child->object()->objectName();
        if (isButtonRole(role) || isInputRole(role)) {
            AccessibleControl control;
            control.face = child;
            control.where = path;
            control.role = role;
            control.name = child->text(QAccessible::Name).trimmed();
            if (QAccessibleActionInterface *actions = child->actionInterface())
                control.actions = actions->actionNames();
            control.isButton = isButtonRole(role);
            controls << control;
        }
        if (!isComposite(role))
            collect(child, path, controls);
    }
}

// Every button and input of the window, hidden ones included (they are named before they
// show).
inline QList<AccessibleControl> controls(QWidget *window)
{
    QList<AccessibleControl> found;
    if (QAccessibleInterface *face = QAccessible::queryAccessibleInterface(window))
        collect(face, window->objectName(), found);
    return found;
}

// What a tool would miss: a button or an input without a name, an enabled button that
// cannot be pressed (or toggled).
inline QStringList problems(const QList<AccessibleControl> &controls)
{
    QStringList found;
    for (const AccessibleControl &control : controls) {
        const QString what =
            control.where + u" (role 0x"_s + QString::number(int(control.role), 16) + u')';
        if (control.name.isEmpty())
            found << what + u": no name"_s;
        if (control.isButton && !control.face->state().disabled &&
            !control.actions.contains(QAccessibleActionInterface::pressAction()) &&
            !control.actions.contains(QAccessibleActionInterface::toggleAction()))
            found << what + u": no press action"_s;
    }
    return found;
}

// The button of this accessible name, or nullptr.
inline QAccessibleInterface *button(QWidget *window, const QString &name)
{
    for (const AccessibleControl &control : controls(window))
        if (control.isButton && control.name == name)
            return control.face;
    return nullptr;
}

// Presses the named button as a tool does; false when there is no such button or it
// offers no press.
inline bool press(QWidget *window, const QString &name)
{
    QAccessibleInterface *face = button(window, name);
    if (!face || !face->actionInterface() ||
        !face->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()))
        return false;
    face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    return true;
}

} // namespace AccessibleTree

/*
 * Exposes a Tavimo button to accessibility tools through QAccessibleWidget. factory() builds the
 * interface only for an object whose class name is "Tavimo" and that casts to Tavimo. The
 * interface answers name, description and accelerator queries from the widget's own accessible
 * texts, then the caption, tooltip and access key. The press action is listed only while the
 * widget is enabled, and it is carried out by calling the button's press(); every other text,
 * action or binding goes to QAccessibleWidget.
 */
#include "TavimoAccessible.h"

#include "Tavimo.h"

#include <QKeySequence>

using namespace Qt::StringLiterals;

namespace {

// The caption as it reads: "&Valider" is "Valider", "Prix && remise" is "Prix & remise".
QString withoutAccessMark(const QString &caption)
{
    QString text;
    text.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&') {
            // A doubled mark adds one literal '&' and skips its partner; a lone mark, including
            // one at the very end, is simply dropped.
            if (i + 1 < caption.size() && caption[i + 1] == u'&')
                text += caption[++i];
            continue;
        }
        text += caption[i];
    }
    return text.trimmed();
}

} // namespace

TavimoAccessible::TavimoAccessible(Tavimo *button) : QAccessibleWidget(button, QAccessible::Button)
{
}

Tavimo *TavimoAccessible::button() const
{
    return static_cast<Tavimo *>(widget());
}

QAccessibleInterface *TavimoAccessible::factory(const QString &className, QObject *object)
{
    if (className != "Tavimo"_L1)
        return nullptr;
    auto *button = qobject_cast<Tavimo *>(object);
    return button ? new TavimoAccessible(button) : nullptr;
}

QString TavimoAccessible::accelerator() const
{
    const QString key = button()->accessKey();
    if (key.isEmpty())
        return QString();
    // Only the first character of the access key is used, uppercased and combined with Alt, so key
    // "v" gives Alt+V in the platform's native wording.
    return QKeySequence(QKeyCombination(Qt::AltModifier, Qt::Key(key[0].toUpper().unicode())))
        .toString(QKeySequence::NativeText);
}

QString TavimoAccessible::text(QAccessible::Text t) const
{
    switch (t) {
    case QAccessible::Name:
        // An accessible name set on the widget wins over the caption.
        if (!widget()->accessibleName().isEmpty())
            return widget()->accessibleName();
        return withoutAccessMark(button()->caption());
    case QAccessible::Description:
        if (!widget()->accessibleDescription().isEmpty())
            return widget()->accessibleDescription();
        return widget()->toolTip();
    case QAccessible::Accelerator:
        return accelerator();
    default:
        return QAccessibleWidget::text(t);
    }
}

// As Qt's own buttons: a disabled button offers no press.
QStringList TavimoAccessible::actionNames() const
{
    QStringList names;
    if (widget()->isEnabled())
        names << pressAction();
    return names + QAccessibleWidget::actionNames();
}

void TavimoAccessible::doAction(const QString &actionName)
{
    if (actionName == pressAction())
        button()->press();
    else
        QAccessibleWidget::doAction(actionName);
}

QStringList TavimoAccessible::keyBindingsForAction(const QString &actionName) const
{
    if (actionName == pressAction() && !accelerator().isEmpty())
        return {accelerator()};
    return QAccessibleWidget::keyBindingsForAction(actionName);
}

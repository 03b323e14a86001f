#pragma once

#include <QAccessibleWidget>

class QObject;
class QString;
class Tavimo;

// What accessibility tools see of a Tavimo: a push button named by its caption (without the
// access-key mark), described by its tooltip, with the press action and the access key.
class TavimoAccessible : public QAccessibleWidget
{
public:
    explicit TavimoAccessible(Tavimo *button);

    QString text(QAccessible::Text t) const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &actionName) const override;

    // For QAccessible::installFactory: the interface of a Tavimo, nullptr for anything else.
    static QAccessibleInterface *factory(const QString &className, QObject *object);
    // The caption as it reads: "&Valider" is "Valider", "Prix && remise" is "Prix & remise".
    static QString withoutAccessMark(const QString &caption);

private:
    Tavimo *button() const;
    QString accelerator() const;
};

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
    // The picture is part of the face: tools see one button, not a button holding a picture.
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &actionName) const override;

    // For QAccessible::installFactory: the interface of a Tavimo, nullptr for anything else.
    static QAccessibleInterface *factory(const QString &className, QObject *object);

private:
    Tavimo *button() const;
    QString accelerator() const;
};

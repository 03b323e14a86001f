#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

// What a host offers a Tavimo button to keep its properties: named values read with a
// default, written with the default they may be left out for, and the notice that a
// property changed (so that a form designer marks its form as modified).
// Hosts hand it over by name: invokeMethod(button, "readProperties",
// Q_ARG(TavimoPropertyStore *, store)), and likewise "initProperties" and "writeProperties".
class TavimoPropertyStore
{
public:
    virtual ~TavimoPropertyStore() = default;
    virtual QVariant readProperty(const QString &name, const QVariant &defaultValue) = 0;
    // defaultValue is null when the value must always be written.
    virtual void writeProperty(const QString &name, const QVariant &value,
                               const QVariant &defaultValue) = 0;
    virtual void propertyChanged(const QString &name) = 0;
};

Q_DECLARE_METATYPE(TavimoPropertyStore *)

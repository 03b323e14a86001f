#pragma once

#include <QObject>

class QWidget;

// The plugin's one object: makes buttons for a host that knows only the identifier
// "Korrin.Tavimo" and reaches everything else by name.
class TavimoPlugin : public QObject
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "Korrin.Tavimo")

public:
    // Accessibility tools see the buttons through a factory of the plugin. Qt keeps a
    // plugin's library loaded until the program ends, so the factory is never removed (the
    // list of factories may already be gone when the plugin's object is destroyed at exit).
    TavimoPlugin();

    Q_INVOKABLE QWidget *create(QWidget *parent);
};

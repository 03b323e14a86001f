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
    Q_INVOKABLE QWidget *create(QWidget *parent);
};

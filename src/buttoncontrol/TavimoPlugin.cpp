/*
 * Installs the accessibility factory when the plugin object is made, and creates bare buttons on
 * request.
 */
#include "TavimoPlugin.h"

#include "Tavimo.h"
#include "TavimoAccessible.h"

TavimoPlugin::TavimoPlugin()
{
    QAccessible::installFactory(TavimoAccessible::factory);
}

QWidget *TavimoPlugin::create(QWidget *parent)
{
    return new Tavimo(parent);
}

#include "TavimoPlugin.h"

#include "Tavimo.h"

QWidget *TavimoPlugin::create(QWidget *parent)
{
    return new Tavimo(parent);
}

#include "TavimoDesignerPlugin.h"

#include "Tavimo.h"

#include <QIcon>

QString TavimoDesignerPlugin::name() const
{
    return QStringLiteral("Tavimo");
}

QString TavimoDesignerPlugin::group() const
{
    return QStringLiteral("Buttons");
}

QString TavimoDesignerPlugin::toolTip() const
{
    return QStringLiteral("Push button with a picture and a caption");
}

QString TavimoDesignerPlugin::whatsThis() const
{
    return toolTip();
}

QString TavimoDesignerPlugin::includeFile() const
{
    return QStringLiteral("Tavimo.h");
}

QIcon TavimoDesignerPlugin::icon() const
{
    return QIcon();
}

bool TavimoDesignerPlugin::isContainer() const
{
    return false;
}

QWidget *TavimoDesignerPlugin::createWidget(QWidget *parent)
{
    auto *button = new Tavimo(parent);
    button->setCaption(QStringLiteral("Tavimo"));
    return button;
}

QString TavimoDesignerPlugin::domXml() const
{
    return QStringLiteral(
        "<ui language=\"c++\">\n"
        " <widget class=\"Tavimo\" name=\"tavimo\">\n"
        "  <property name=\"geometry\"><rect><x>0</x><y>0</y><width>75</width>"
        "<height>23</height></rect></property>\n"
        " </widget>\n"
        "</ui>\n");
}

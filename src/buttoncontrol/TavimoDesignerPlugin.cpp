/*
 * Describes the button to the form designer: its name, group, texts and header, no icon, and that
 * it holds no children. createWidget makes a Tavimo captioned "Tavimo", and domXml gives a new
 * instance the object name "tavimo" and a 75 by 23 geometry.
 */
#include "TavimoDesignerPlugin.h"

#include "Tavimo.h"

#include <QIcon>

using namespace Qt::StringLiterals;

QString TavimoDesignerPlugin::name() const
{
    return u"Tavimo"_s;
}

QString TavimoDesignerPlugin::group() const
{
    return u"Buttons"_s;
}

QString TavimoDesignerPlugin::toolTip() const
{
    return u"Push button with a picture and a caption"_s;
}

QString TavimoDesignerPlugin::whatsThis() const
{
    // The What's This text is the tooltip.
    return toolTip();
}

QString TavimoDesignerPlugin::includeFile() const
{
    return u"Tavimo.h"_s;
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
    button->setCaption(u"Tavimo"_s);
    return button;
}

QString TavimoDesignerPlugin::domXml() const
{
    return u"<ui language=\"c++\">\n"
           " <widget class=\"Tavimo\" name=\"tavimo\">\n"
           "  <property name=\"geometry\"><rect><x>0</x><y>0</y><width>75</width>"
           "<height>23</height></rect></property>\n"
           " </widget>\n"
           "</ui>\n"_s;
}

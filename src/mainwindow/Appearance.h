#pragma once

#include <QColor>
#include <QString>

class QWidget;
class SettingsStore;

// The chosen drawing style, text colour and font, applied to the main window and to every
// secondary window. Nothing is kept in memory: each call reads the settings again.
class Appearance
{
public:
    // The four styles by their command key: 0 "STYLE:OfficeXP", 1 "STYLE:Office2003",
    // 2 "STYLE:Money", 3 "STYLE:System"; -1 for any other text.
    static int styleIndex(const QString &styleKey);
    static QColor backgroundColour(int style);
    // The box drawn in the automatic colour item: white on the dark style, else black.
    static QColor automaticSwatch(int style);
    // The main window's look of one style: menus, ribbon, status panel and background.
    static QString mainStyleSheet(int style);
    // The background "picture" of a secondary window's left strip and of the status panel.
    static QString panelPicture(int style);

    // "&H8080" (red in the low byte) as a colour; invalid when the text is no hex number.
    static QColor colourFromHexText(const QString &hexText);
    // The text form of a colour that colourFromHexText reads back.
    static QString hexTextFromColour(const QColor &colour);
    // The text colour in force ("Couleur"/"Couleur", or the custom colour).
    static QColor textColour(const SettingsStore &settings);

    // Ribbon panel heights (twips) of the size keys "TAILLE:0".."TAILLE:2".
    static int ribbonHeightAtStart(const QString &sizeKey);
    static int ribbonHeightByCommand(const QString &sizeKey);

    // Applies one setting ("FONT", "BOLD", "ITALIC", "UNDERLINE" or "COULEUR") to the window
    // and every widget in it. The month buttons ("Bouton") only take the underline.
    static void ApplyAppearance(QWidget *window, const QString &key, const SettingsStore &settings);
    // Centres a secondary window on the screen (except the windows that restore their own
    // place), keeps it on the screen, gives its strip "PP" the style's picture and applies
    // the font and colour.
    static void DressWindow(QWidget *window, const SettingsStore &settings);
};

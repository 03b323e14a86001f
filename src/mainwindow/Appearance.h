#pragma once

#include <QColor>
#include <QString>

#include "SettingsStore.h"

class QWidget;

// The chosen drawing style, text colour and font, applied to the main window and to every
// secondary window.
class Appearance
{
public:
    // The seller's stored look, read from the settings in one go and applied as it is.
    struct Look
    {
        WindowStyle style = WindowStyle::Office2003;
        // The colour command in force: "FORECOLOUR:AUTOMATIC", a palette colour or
        // "FORECOLOUR:CUSTOM".
        QString colourKey;
        QColor textColour;
        QString fontFamily;
        bool bold = false;
        bool italic = false;
        bool underline = false;
        int ribbonSize = 0; // "TAILLE:0".."TAILLE:2"
        bool toolbarShown = true;
        bool statusbarShown = true;

        static Look read(const SettingsStore &settings);
    };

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
    // The text colour in force: the palette colour chosen, black for the automatic one, the
    // stored custom colour for the custom one.
    static QColor textColour(const SettingsStore &settings);

    // Ribbon panel heights (twips) of the sizes 0 to 2 ("TAILLE:0".."TAILLE:2").
    static int ribbonHeightAtStart(int size);
    static int ribbonHeightByCommand(const QString &sizeKey);

    // Applies one setting ("FONT", "BOLD", "ITALIC", "UNDERLINE" or "COULEUR") to the window
    // and every widget in it. The month buttons ("Bouton") only take the underline.
    static void ApplyAppearance(QWidget *window, const QString &key, const Look &look);
    static void ApplyAppearance(QWidget *window, const QString &key, const SettingsStore &settings);
    // Centres a secondary window on the screen (except the windows that restore their own
    // place), keeps it on the screen, gives its strip "PP" the style's picture and applies
    // the font and colour.
    static void DressWindow(QWidget *window, const Look &look);
};

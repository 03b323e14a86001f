#pragma once

#include <QColor>
#include <QIcon>
#include <QString>
#include <QStringList>

class CommandRegistry;
class MonthRibbon;
class SettingsStore;
struct PhraseTable;

// The main window's menus: every command item with its caption, icon, shortcut and
// initial state, and every menu with its items in order.
namespace CommandBar {

// One colour of the fore-colour palette: the hex text that ends its key ("&H3399") and
// its English name.
struct PaletteColour
{
    const char *hexText;
    const char *name;
};
extern const PaletteColour Palette[40];

// Creates every item, then every menu, and attaches each menu to its item.
// applicationFolder: where the "Langues" folder lists the language files.
void BuildCommandBar(CommandRegistry &registry, const PhraseTable &phrases,
                     const SettingsStore &settings, const QString &applicationFolder);

void AddPaletteColour(CommandRegistry &registry, const QString &hexText, const QColor &colour,
                      const QString &englishName, const QString &caption);
void AddAutomaticColour(CommandRegistry &registry, const QString &hexText, const QColor &colour,
                        const QString &englishName, const QString &caption);
void BuildColourPalette(CommandRegistry &registry, const QString &barKey);

void SetCommandCaption(CommandRegistry &registry, const QString &key, const QString &caption);
// Captions again after the phrase table changed; tooltips, language and style items stay.
void RefreshCommandCaptions(CommandRegistry &registry, const PhraseTable &phrases);

// The every-month button's caption (label 109) and the month buttons' tooltips
// (labels 97 to 109), after the phrase table changed.
void SetAllMonthsCaption(MonthRibbon &ribbon, const PhraseTable &phrases);
void RefreshMonthTooltips(MonthRibbon &ribbon, const PhraseTable &phrases);

// The icon of an item by its index in the small-icon list: from the desktop's icon theme,
// else a standard one of the widget style.
QIcon CommandIcon(int index);

} // namespace CommandBar

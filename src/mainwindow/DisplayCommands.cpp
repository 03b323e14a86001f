/*
 * The main window's display commands are registered here: declare binds exact keys for the font,
 * the font flags, the panels and the sales channel, and key prefixes for sort, ribbon size, style,
 * colour and language. Each handler changes the window through CommandServices and stores the
 * choice in SettingsStore. Where a pick ticked a check mark that did not end up in force, the
 * handler puts the marks back to match the stored settings. Appearance::ApplyAppearance always
 * runs after the setting is stored, because it reads the new value from the store.
 */
#include "DisplayCommands.h"

#include "AppContext.h"
#include "Appearance.h"
#include "CommandBar.h"
#include "CommandKeys.h"
#include "CommandRegistry.h"
#include "CommandServices.h"
#include "CommandTable.h"
#include "Interaction.h"
#include "LanguageFiles.h"
#include "QtTranslations.h"
#include "QuestionBox.h"
#include "SettingsStore.h"
#include "Units.h"
#include "cBugList.h"

#include <QFrame>

using namespace Qt::StringLiterals;
using namespace CommandKeys;

namespace {

void chooseFont(CommandServices &main)
{
    // The stored family, when there is one, is put on the window before the dialog opens, so the
    // dialog starts from it. Cancelling, or picking the family already in force, stores and
    // applies nothing.
    QWidget &window = main.parentWindow();
    SettingsStore &settings = main.settings();
    const QString stored = settings.isStored(Settings::FontName) ? settings.get(Settings::FontName)
                                                                 : window.font().family();
    QFont current = window.font();
    current.setFamily(stored);
    window.setFont(current);
    const std::optional<QFont> chosen = main.context().interaction->chooseFont(&window, current);
    if (!chosen || chosen->family() == window.font().family())
        return;
    settings.set(Settings::FontName, chosen->family());
    Appearance::ApplyAppearance(&window, u"FONT"_s, settings);
}

void storeFontFlag(CommandServices &main, const CommandItem &item)
{
    // Any key other than Bold and Italic falls to underline; declare binds only Bold, Italic and
    // Underline to this handler.
    const SettingKey<bool> &flag = item.key() == Bold     ? Settings::FontBold
                                   : item.key() == Italic ? Settings::FontItalic
                                                          : Settings::FontUnderline;
    main.settings().set(flag, item.isChecked());
    Appearance::ApplyAppearance(&main.parentWindow(), item.key(), main.settings());
}

void sortBy(CommandServices &main, const QString &key)
{
    main.setStatusText({});
    main.chooseSort(key);
}

void showPanel(CommandServices &main, const CommandItem &item)
{
    // Only Toolbar selects the ribbon; Statusbar, and any other key, selects the status panel and
    // its setting.
    const bool ribbon = item.key() == Toolbar;
    (ribbon ? main.ribbonPanel() : main.statusPanel())->setVisible(item.isChecked());
    main.settings().set(ribbon ? Settings::ToolbarShown : Settings::StatusbarShown,
                        item.isChecked());
}

void filterChannel(CommandServices &main, const QString &key)
{
    // OtherSales gives 0, ShopSales 1, and any other key (AllSales) 2.
    main.chooseChannel(key == OtherSales ? 0 : key == ShopSales ? 1 : 2);
}

void setSize(CommandServices &main, const QString &key)
{
    // The height is applied for every key with the size prefix, but the setting is stored only
    // when parseRibbonSize reads a size from the key.
    main.setRibbonHeight(Appearance::ribbonHeightByCommand(key));
    if (const std::optional<int> size = SettingText::parseRibbonSize(key))
        main.settings().set(Settings::RibbonSize, *size);
}

void applyStyle(CommandServices &main, const QString &key)
{
    const std::optional<WindowStyle> chosen = SettingText::parseStyle(key);
    // A key whose style parseStyle cannot read changes nothing, neither the sheet nor the setting.
    if (!chosen)
        return;
    const int style = int(*chosen);
    main.parentWindow().setStyleSheet(Appearance::mainStyleSheet(style));
    main.settings().set(Settings::Style, *chosen);
    // The automatic colour's swatch depends on the style, so it is redrawn here; when no such item
    // exists this step is skipped.
    if (CommandItem *automatic = main.commands().item(AutomaticColour))
        automatic->setSwatch(Appearance::automaticSwatch(style));
}

// The custom colour is kept as a hex text of the same form as the palette's ("&H3399"),
// which the colour rule reads.
void chooseCustomColour(CommandServices &main)
{
    CommandRegistry &commands = main.commands();
    SettingsStore &settings = main.settings();
    const QString &custom = CustomColour;
    const std::optional<QColor> chosen = main.context().interaction->chooseColour(
        &main.parentWindow(), Appearance::textColour(settings));
    if (!chosen || !chosen->isValid()) {
        // Cancelled: the check mark (toggled by the pick) goes back to what is in force.
        commands.setChecked(custom, Appearance::Look::read(settings).colourKey == custom);
        return;
    }
    const QString previous = Appearance::Look::read(settings).colourKey;
    // The colour in force before the pick loses its mark, unless it was already the custom one,
    // which is ticked again just below.
    if (previous != custom)
        commands.setChecked(previous, false);
    commands.setChecked(AutomaticColour, false);
    commands.setChecked(custom, true);
    // The custom value is stored before the choice keys and before ApplyAppearance, which reads
    // all three from the store.
    settings.set(Settings::CustomColour,
                 std::optional<quint32>(quint32(StoredColour::fromQColor(*chosen))));
    settings.set(Settings::ColourChoice, custom);
    settings.set(Settings::Colour, custom);
    Appearance::ApplyAppearance(&main.parentWindow(), u"COULEUR"_s, settings);
}

void chooseColour(CommandServices &main, const QString &key)
{
    if (key == CustomColour) {
        chooseCustomColour(main);
        return;
    }
    CommandRegistry &commands = main.commands();
    SettingsStore &settings = main.settings();
    const QString &automatic = AutomaticColour;
    // Whatever is picked here, the custom colour's mark is cleared and its stored value dropped.
    commands.setChecked(CustomColour, false);
    if (key == automatic) {
        commands.setChecked(automatic, true);
        // Picking automatic unticks whichever colour was in force before, read from the stored
        // choice.
        const QString previous = Appearance::Look::read(settings).colourKey;
        if (previous != automatic)
            commands.setChecked(previous, false);
    } else {
        commands.setChecked(key, true);
        commands.setChecked(automatic, false);
    }
    settings.set(Settings::CustomColour, std::optional<quint32>());
    settings.set(Settings::ColourChoice, key);
    settings.set(Settings::Colour, key);
    Appearance::ApplyAppearance(&main.parentWindow(), u"COULEUR"_s, settings);
}

void switchLanguage(CommandServices &main, const CommandItem &item)
{
    AppContext &ctx = main.context();
    const PhraseFileStatus switched =
        LanguageFiles(main.applicationFolder())
            .switchLanguage(item.key(), item.text(), ctx.phrases, &main.settings());
    if (!switched) {
        // The pick ticked the new item; the language in force is still the stored one.
        main.commands().setChecked(item.key(), false);
        main.commands().setChecked(
            SettingText::formatLanguage(main.settings().get(Settings::Language)), true);
        QuestionBox(ctx).inform(switched.message.in(ctx.phrases));
    }
    // The captions are refreshed from ctx.phrases whether or not the switch worked. After a
    // failure they stay in the stored language.
    QtTranslations::apply(ctx.phrases.newLabel(Labels::QtLanguage));
    CommandBar::RefreshCommandCaptions(main.commands(), ctx.phrases);
    CommandBar::SetAllMonthsCaption(*main.monthRibbon(), ctx.phrases);
    CommandBar::RefreshMonthTooltips(*main.monthRibbon(), ctx.phrases);
    main.salesList().refreshHeaders();
    main.salesList().refreshNoticeText();
}

} // namespace

// Every handler captures main by reference, so main must outlive the table that holds these
// handlers.
void DisplayCommands::declare(CommandTable &table, CommandServices &main)
{
    table.add(Font, [&main](CommandItem &) { chooseFont(main); });
    table.add({Bold, Italic, Underline}, [&main](CommandItem &item) { storeFontFlag(main, item); });
    table.addPrefix(SortPrefix, [&main](CommandItem &item) { sortBy(main, item.key()); });
    table.add({Toolbar, Statusbar}, [&main](CommandItem &item) { showPanel(main, item); });
    table.add({OtherSales, ShopSales, AllSales},
              [&main](CommandItem &item) { filterChannel(main, item.key()); });
    table.addPrefix(SizePrefix, [&main](CommandItem &item) { setSize(main, item.key()); });
    table.addPrefix(StylePrefix, [&main](CommandItem &item) { applyStyle(main, item.key()); });
    table.addPrefix(ColourPrefix, [&main](CommandItem &item) { chooseColour(main, item.key()); });
    // The phrase editor's key "VERSION:TOOLS" shares the languages' prefix; an exact key
    // wins over a prefix.
    table.addPrefix(LanguagePrefix, [&main](CommandItem &item) { switchLanguage(main, item); });
}

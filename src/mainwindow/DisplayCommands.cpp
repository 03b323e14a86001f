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
#include "cBugList.h"

#include <QFrame>

using namespace Qt::StringLiterals;
using namespace CommandKeys;

namespace {

void chooseFont(CommandServices &main)
{
    QWidget &window = main.parentWindow();
    SettingsStore &settings = main.settings();
    const QString stored = settings.value(u"Fonts"_s, u"Font"_s, window.font().family());
    QFont current = window.font();
    current.setFamily(stored);
    window.setFont(current);
    const std::optional<QFont> chosen = main.context().interaction->chooseFont(&window, current);
    if (!chosen || chosen->family() == window.font().family())
        return;
    settings.setValue(Settings::FontName, chosen->family());
    Appearance::ApplyAppearance(&window, u"FONT"_s, settings);
}

void storeFontFlag(CommandServices &main, const CommandItem &item)
{
    main.settings().setValue(u"Fonts"_s, item.key(), SettingsStore::fromBool(item.isChecked()));
    Appearance::ApplyAppearance(&main.parentWindow(), item.key(), main.settings());
}

void sortBy(CommandServices &main, const QString &key)
{
    main.setStatusText({});
    main.settings().setValue(Settings::SortKey, key);
    main.RefreshSalesGrid();
}

void showPanel(CommandServices &main, const CommandItem &item)
{
    const bool ribbon = item.key() == Toolbar;
    (ribbon ? main.ribbonPanel() : main.statusPanel())->setVisible(item.isChecked());
    main.settings().setBool(ribbon ? Settings::ToolbarShown : Settings::StatusbarShown,
                            item.isChecked());
}

void filterChannel(CommandServices &main, const QString &key)
{
    const QString channel = key == OtherSales ? u"0"_s : key == ShopSales ? u"1"_s : u"2"_s;
    main.settings().setValue(Settings::ChannelFilter, channel);
    main.RefreshSalesGrid();
}

void setSize(CommandServices &main, const QString &key)
{
    main.setRibbonHeight(Appearance::ribbonHeightByCommand(key));
    main.settings().setValue(Settings::RibbonSize, key);
}

void applyStyle(CommandServices &main, const QString &key)
{
    const int style = Appearance::styleIndex(key);
    if (style < 0)
        return;
    main.parentWindow().setStyleSheet(Appearance::mainStyleSheet(style));
    main.settings().setValue(Settings::Style, key);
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
        commands.setChecked(custom, settings.value(Settings::Colour) == custom);
        return;
    }
    const QString previous = settings.value(Settings::Colour);
    if (previous != custom)
        commands.setChecked(previous, false);
    commands.setChecked(AutomaticColour, false);
    commands.setChecked(custom, true);
    settings.setValue(Settings::CustomColour, Appearance::hexTextFromColour(*chosen));
    settings.setValue(Settings::ColourChoice, custom);
    settings.setValue(Settings::Colour, custom);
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
    commands.setChecked(CustomColour, false);
    if (key == automatic) {
        commands.setChecked(automatic, true);
        const QString previous = settings.value(Settings::Colour);
        if (previous != automatic)
            commands.setChecked(previous, false);
    } else {
        commands.setChecked(key, true);
        commands.setChecked(automatic, false);
    }
    settings.setValue(Settings::CustomColour, QString());
    settings.setValue(Settings::ColourChoice, key);
    settings.setValue(Settings::Colour, key);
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
        main.commands().setChecked(main.settings().value(Settings::Language), true);
        QuestionBox(ctx).inform(switched.message.in(ctx.phrases));
    }
    QtTranslations::apply(ctx.phrases.newLabel(Labels::QtLanguage));
    CommandBar::RefreshCommandCaptions(main.commands(), ctx.phrases);
    CommandBar::SetAllMonthsCaption(*main.monthRibbon(), ctx.phrases);
    CommandBar::RefreshMonthTooltips(*main.monthRibbon(), ctx.phrases);
    main.salesList().refreshHeaders();
    main.salesList().refreshNoticeText();
}

} // namespace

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

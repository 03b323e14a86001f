/*
 * Builds the whole menu system into a CommandRegistry from tables. Items lists each command with
 * its caption source, label phrase index, icon, style, shortcut and tooltip. BuildCommandBar
 * registers the items in table order, inserting the language items and the colour items at two
 * fixed separators. It then lays out the bars and ties each bar to the item it drops down from.
 * RefreshCommandCaptions re-reads the captions from a new phrase table, CommandIcon maps icon
 * indices to theme icons with style fallbacks, and the 40-colour palette is shown as an 8-column
 * grid.
 */
#include "CommandBar.h"

#include "Appearance.h"
#include "CommandKeys.h"
#include "CommandRegistry.h"
#include "LanguageFiles.h"
#include "MonthRibbon.h"
#include "PhraseTable.h"
#include "SettingsStore.h"

#include <QApplication>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace CommandBar {

// hexText is the "&H" form that Appearance::colourFromHexText reads. Each colour's command key is
// ColourPrefix followed by this text, and its English name goes to the registry beside its swatch.
// 40 entries fill five rows of eight in BuildColourPalette.
const PaletteColour Palette[40] = {
    {"&H0", "Black"},
    {"&H3399", "Brown"},
    {"&H3333", "Olive Green"},
    {"&H3300", "Dark Green"},
    {"&H663300", "Dark Teal"},
    {"&H800000", "Dark Blue"},
    {"&H993333", "Indigo"},
    {"&H333333", "Gray - 80%"},
    {"&H80", "Dark Red"},
    {"&H66FF", "Orange"},
    {"&H8080", "Dark Yellow"},
    {"&H8000", "Green"},
    {"&H808000", "Teal"},
    {"&HFF0000", "Blue"},
    {"&H996666", "Blue-Gray"},
    {"&H808080", "Gray - 50%"},
    {"&HFF", "Red"},
    {"&H99FF", "Light Orange"},
    {"&HCC99", "Lime"},
    {"&H669933", "Sea Green"},
    {"&HCCCC33", "Aqua"},
    {"&HFF6633", "Light Blue"},
    {"&H800080", "Violet"},
    {"&H969696", "Gray - 40%"},
    {"&HFF00FF", "Pink"},
    {"&HCCFF", "Gold"},
    {"&HFFFF", "Yellow"},
    {"&HFF00", "Bright Green"},
    {"&HFFFF00", "Turquoise"},
    {"&HFFCC00", "Sky Blue"},
    {"&H663399", "Plum"},
    {"&HC0C0C0", "Gray - 25%"},
    {"&HCC99FF", "Rose"},
    {"&H99CCFF", "Tan"},
    {"&H99FFFF", "Light Yellow"},
    {"&HCCFFCC", "Light Green"},
    {"&HFFFFCC", "Light Turquoise"},
    {"&HFFCC99", "Pale Blue"},
    {"&HFF99CC", "Lavender"},
    {"&HFFFFFF", "White"},
};

namespace {

using namespace CommandKeys;
using Style = CommandItem::Style;

// How an item's caption or tooltip comes from the label phrases.
enum class Text
{
    None,
    Phrase,      // the phrase as it is
    PlainPhrase, // the phrase without its "&" marks
    Fixed,       // a text of its own, not translated
};

struct ItemDefinition
{
    // Serves as the command key and also, in BuildCommandBar, to find the two places where
    // generated items are inserted.
    const char *key;
    Text caption;
    int phrase; // label phrase index, or -1
    int icon;   // small-icon index, or -1
    // Normal, separator, check, radio or palette, as the registry draws it.
    Style style;
    int shortcut;          // Qt key code, 0 for none
    Text tooltip;          // None, PlainPhrase (of `phrase`) or Fixed (the fixed text)
    const char *fixedText; // caption or tooltip when Fixed
};

// Short aliases that keep each row of the Items table on one line.
constexpr Style N = Style::Normal;
constexpr Style Sep = Style::Separator;
constexpr Style Chk = Style::Check;
constexpr Style Rad = Style::Radio;
// Combined with a key code by "|" into one int, which QKeySequence takes as it is.
constexpr int Ctrl = Qt::CTRL;

// Letters take Ctrl so that typing in a list never runs a command; function keys stand
// alone.
const ItemDefinition Items[] = {
    {"NEW", Text::Phrase, 0, 0, N, Ctrl | Qt::Key_N, Text::PlainPhrase, nullptr},
    {"OPEN", Text::Phrase, 1, 1, N, Ctrl | Qt::Key_O, Text::PlainPhrase, nullptr},
    {"SAVE", Text::Phrase, 2, 2, N, Ctrl | Qt::Key_E, Text::PlainPhrase, nullptr},
    {"MOTDEPASSE", Text::Phrase, 144, -1, N, 0, Text::None, nullptr},
    {"TOOLS:FILE:SEPARATOR", Text::None, -1, -1, Sep, 0, Text::None, nullptr},
    {"PRINT", Text::Phrase, 3, 3, N, Ctrl | Qt::Key_I, Text::PlainPhrase, nullptr},
    {"TOOLS:PRINT:SEPARATOR", Text::None, -1, -1, Sep, 0, Text::None, nullptr},
    {"PAGESETUP", Text::Phrase, 5, 24, N, 0, Text::PlainPhrase, nullptr},
    {"PRINTPREVIEW", Text::Phrase, 141, -1, N, 0, Text::PlainPhrase, nullptr},
    {"EXPORTPDF", Text::Phrase, 142, -1, N, 0, Text::PlainPhrase, nullptr},
    {"PARAMMESSAGERIE", Text::Phrase, 148, -1, N, 0, Text::PlainPhrase, nullptr},
    {"EXIT", Text::Phrase, 6, 23, N, Ctrl | Qt::Key_Q, Text::PlainPhrase, nullptr},
    {"LESTRIS", Text::Phrase, 80, -1, N, 0, Text::None, nullptr},
    {"TRI:1", Text::Phrase, 8, -1, Rad, Qt::Key_F2, Text::None, nullptr},
    {"TRI:2", Text::Phrase, 9, -1, Rad, Qt::Key_F3, Text::None, nullptr},
    {"TRI:3", Text::Phrase, 10, -1, Rad, Qt::Key_F4, Text::None, nullptr},
    {"TRI:4", Text::Phrase, 11, -1, Rad, Qt::Key_F5, Text::None, nullptr},
    {"TRI:5", Text::Phrase, 12, -1, Rad, Qt::Key_F6, Text::None, nullptr},
    {"TRI:6", Text::Phrase, 13, -1, Rad, Qt::Key_F7, Text::None, nullptr},
    {"TRI:7", Text::Phrase, 15, -1, Rad, Qt::Key_F8, Text::None, nullptr},
    {"VERSIONS", Text::Phrase, 81, 41, N, 0, Text::None, nullptr},
    // The language items come here (see addLanguageItems).
    {"VERSION:SEPARATOR:1", Text::None, -1, -1, Sep, 0, Text::None, nullptr},
    {"VERSION:TOOLS", Text::Phrase, 85, -1, N, 0, Text::None, nullptr},
    {"FIND", Text::Phrase, 14, 5, N, Ctrl | Qt::Key_F, Text::PlainPhrase, nullptr},
    {"TOOLS:FIND:SEPARATOR", Text::None, -1, -1, Sep, 0, Text::None, nullptr},
    {"OBJECT", Text::Phrase, 17, -1, N, 0, Text::None, nullptr},
    {"ACTIONSMANU", Text::Phrase, 62, 29, N, 0, Text::None, nullptr},
    {"ACTIONSMANUPOPUP", Text::Phrase, 62, 29, N, 0, Text::None, nullptr},
    {"ACTIONSMANUPOPUP2", Text::Phrase, 62, 29, N, 0, Text::None, nullptr},
    {"ACTIONSMANUPOPUP3", Text::Phrase, 62, 29, N, 0, Text::None, nullptr},
    {"ACTIONSMAIL", Text::Phrase, 63, 28, N, 0, Text::None, nullptr},
    {"ACTIONSENVOIS", Text::Phrase, 69, 38, N, 0, Text::None, nullptr},
    {"ACTIONSDIVERS", Text::Phrase, 74, 40, N, 0, Text::None, nullptr},
    {"AJOUT", Text::Phrase, 59, 30, N, Ctrl | Qt::Key_A, Text::None, nullptr},
    {"MODIF", Text::Phrase, 60, 31, N, Ctrl | Qt::Key_M, Text::None, nullptr},
    {"SUPPR", Text::Phrase, 61, 27, N, Ctrl | Qt::Key_S, Text::None, nullptr},
    {"EMAIL:SEPARATOR:1", Text::None, -1, -1, Sep, 0, Text::None, nullptr},
    {"RURODEDFR", Text::Phrase, 82, 46, N, 0, Text::None, nullptr},
    {"RURODEDUS", Text::Phrase, 83, 47, N, 0, Text::None, nullptr},
    {"ENVOIDOC1", Text::Phrase, 67, 36, N, 0, Text::None, nullptr},
    {"GENERERLICENCE1", Text::Phrase, 65, 36, N, 0, Text::None, nullptr},
    {"ENVOILICENCE1", Text::Phrase, 68, 34, N, 0, Text::None, nullptr},
    {"ENVOIDOC", Text::Phrase, 67, 36, N, 0, Text::None, nullptr},
    {"GENERERLICENCE", Text::Phrase, 65, -1, N, 0, Text::None, nullptr},
    {"ENVOILICENCE", Text::Phrase, 68, 34, N, 0, Text::None, nullptr},
    {"ENVOIDOCTOUS", Text::Phrase, 70, 35, N, 0, Text::None, nullptr},
    {"EMAIL:SEPARATOR:2", Text::None, -1, -1, Sep, 0, Text::None, nullptr},
    {"CREERETIQUETTE", Text::Phrase, 119, 42, N, 0, Text::None, nullptr},
    {"CREERETIQUETTE1", Text::Phrase, 119, 42, N, 0, Text::None, nullptr},
    {"CREERETIQUETTEALL", Text::Phrase, 122, 45, N, 0, Text::None, nullptr},
    {"EMAIL:SEPARATOR:3", Text::None, -1, -1, Sep, 0, Text::None, nullptr},
    {"STATS", Text::Phrase, 71, 39, N, 0, Text::None, nullptr},
    {"DIVERSPROD", Text::Phrase, 72, 44, N, Ctrl | Qt::Key_P, Text::None, nullptr},
    {"DIVERSCLIENTS", Text::Phrase, 78, 43, N, Ctrl | Qt::Key_C, Text::None, nullptr},
    {"PARAM", Text::Phrase, 26, -1, N, 0, Text::None, nullptr},
    {"STYLE", Text::Phrase, 37, -1, N, 0, Text::None, nullptr},
    {"TOOLBARS", Text::Fixed, -1, -1, N, 0, Text::None, "&Toolbars"},
    {"STANDARD", Text::Phrase, 43, -1, Chk, 0, Text::None, nullptr},
    {"STATUSBAR", Text::Phrase, 44, -1, Chk, 0, Text::None, nullptr},
    {"VIEW:SEPARATOR:1", Text::None, -1, -1, Sep, 0, Text::None, nullptr},
    {"VENTERURODED", Text::Phrase, 57, -1, Rad, 0, Text::None, nullptr},
    {"VENTENORURODED", Text::Phrase, 111, -1, Rad, 0, Text::None, nullptr},
    {"VENTETOUS", Text::Phrase, 110, -1, Rad, 0, Text::None, nullptr},
    {"TAILLE:0", Text::Phrase, 45, -1, Rad, 0, Text::None, nullptr},
    {"TAILLE:1", Text::Phrase, 46, -1, Rad, 0, Text::None, nullptr},
    {"TAILLE:2", Text::Phrase, 47, -1, Rad, 0, Text::None, nullptr},
    {"HELPTOPICS", Text::Phrase, 19, 22, N, Qt::Key_F1, Text::PlainPhrase, nullptr},
    {"AUTEUR", Text::Phrase, 48, 26, N, 0, Text::PlainPhrase, nullptr},
    {"HELP:SEPARATOR", Text::None, -1, -1, Sep, 0, Text::None, nullptr},
    {"HELP:ABOUT", Text::Phrase, 20, 37, N, 0, Text::None, nullptr},
    {"FILE", Text::Phrase, 21, -1, N, 0, Text::None, nullptr},
    {"ACTIONS", Text::Phrase, 58, -1, N, 0, Text::None, nullptr},
    {"VIEW", Text::Phrase, 23, -1, N, 0, Text::None, nullptr},
    {"OPTIONS", Text::Phrase, 25, -1, N, 0, Text::None, nullptr},
    {"HELP", Text::Phrase, 24, -1, N, 0, Text::None, nullptr},
    {"FONT", Text::Phrase, 27, 19, N, 0, Text::PlainPhrase, nullptr},
    {"FMT:FONT:SEPARATOR", Text::None, -1, -1, Sep, 0, Text::None, nullptr},
    {"BOLD", Text::Phrase, 28, 11, Chk, 0, Text::PlainPhrase, nullptr},
    {"ITALIC", Text::Phrase, 29, 12, Chk, 0, Text::PlainPhrase, nullptr},
    {"UNDERLINE", Text::Phrase, 30, 13, Chk, 0, Text::PlainPhrase, nullptr},
    {"COLOUR", Text::Phrase, 31, 21, Style::Palette, 0, Text::PlainPhrase, nullptr},
    {"STYLE:OfficeXP", Text::Fixed, -1, -1, Rad, 0, Text::Fixed, "OfficeXP"},
    {"STYLE:Office2003", Text::Fixed, -1, -1, Rad, 0, Text::Fixed, "Office2003"},
    {"STYLE:Money", Text::Fixed, -1, -1, Rad, 0, Text::Fixed, "Ms Money"},
    {"STYLE:System", Text::Fixed, -1, -1, Rad, 0, Text::Fixed, "System"},
    // The automatic colour and the palette come here (see addColourItems).
    {"FORECOLOUR:SEPARATOR:2", Text::None, -1, -1, Sep, 0, Text::None, nullptr},
    {"FORECOLOUR:CUSTOM", Text::Phrase, 36, -1, Chk, 0, Text::None, nullptr},
};

// Menus in build order: key, title, the item whose drop-down it is, its items.
struct BarDefinition
{
    // The bar's key in the registry, which the registry looks up by when placing items.
    QString key;
    // A titled bar is created with the title "Menu"; others get an empty title.
    bool titled;
    QString owner; // the bar's drop-down owner; none when empty
    // Item keys placed in this order. The same key may sit on several bars, as the style items do
    // on STYLE and PARAM.
    QStringList items;
};

QString phrase(const PhraseTable &phrases, int index)
{
    // -1 or any index at or past LabelCount gives an empty caption rather than reading outside the
    // table.
    return index >= 0 && index < PhraseTable::LabelCount ? phrases.LabelPhrases[index] : QString();
}

QString l1(const char *text)
{
    // The table keys and hex texts are ASCII, so Latin-1 reads them exactly.
    return QString::fromLatin1(text);
}

void addItem(CommandRegistry &registry, const ItemDefinition &item, const PhraseTable &phrases)
{
    // UTF-8, so a fixed text may hold accented letters; a null pointer gives an empty text.
    const QString fixed = item.fixedText ? QString::fromUtf8(item.fixedText) : QString();
    QString caption;
    switch (item.caption) {
    case Text::Phrase:
        // The phrase keeps its "&" marks, which give the menu its keyboard mnemonics; PlainPhrase
        // below strips them.
        caption = phrase(phrases, item.phrase);
        break;
    case Text::PlainPhrase:
        caption = phrases.plainLabel(item.phrase);
        break;
    case Text::Fixed:
        caption = fixed;
        break;
    case Text::None:
        break;
    }
    QString tooltip;
    // Tooltips come only from plainLabel or the fixed text, so they never carry "&" marks. An item
    // with Text::None gets an empty tooltip.
    if (item.tooltip == Text::PlainPhrase)
        tooltip = phrases.plainLabel(item.phrase);
    else if (item.tooltip == Text::Fixed)
        tooltip = fixed;
    // Shortcut 0 gives an empty key sequence and icon -1 a null icon, so neither is shown.
    registry.add(l1(item.key), caption, item.style, tooltip,
                 item.shortcut ? QKeySequence(item.shortcut) : QKeySequence(),
                 item.icon >= 0 ? CommandIcon(item.icon) : QIcon());
}

QString languageKey(int n)
{
    // For example, n = 3 gives LanguagePrefix followed by "3".
    return LanguagePrefix + QString::number(n);
}

void addLanguageItems(CommandRegistry &registry, const QString &applicationFolder)
{
    // Registered as radio items in the order LanguageFiles lists them; each keeps its own caption.
    for (const LanguageItem &language : LanguageFiles(applicationFolder).items())
        registry.add(language.key, language.caption, Style::Radio);
}

void addColourItems(CommandRegistry &registry, const PhraseTable &phrases,
                    const SettingsStore &settings)
{
    // The style decides the automatic swatch: white on the dark style, black on the others.
    const int style = int(settings.get(Settings::Style));
    // Registered as a check item with the label-35 caption, under the key ColourPrefix followed by
    // "AUTOMATIC".
    AddAutomaticColour(registry, u"AUTOMATIC"_s, Appearance::automaticSwatch(style),
                       u"Automatic Colour"_s, phrase(phrases, 35));
    // Registered here but placed in BuildColourPalette, between the automatic item and the grid.
    registry.add(u"FORECOLOUR:SEPARATOR:1"_s, {}, Style::Separator);
    for (const PaletteColour &colour : Palette) {
        const QString hexText = l1(colour.hexText);
        // Palette items get an empty caption: only the swatch and the English name describe them.
        AddPaletteColour(registry, hexText, Appearance::colourFromHexText(hexText), l1(colour.name),
                         QString());
    }
}

} // namespace

QIcon CommandIcon(int index)
{
    // One icon index with its theme name and the style icon used when the theme has none.
    struct IconDefinition
    {
        int index;
        const char *themeName;
        QStyle::StandardPixmap fallback;
    };
    // The indices skip some numbers (4, 6 to 10 and others); an item asking for one of those gets
    // no icon.
    static const IconDefinition icons[] = {
        {0, "document-new", QStyle::SP_FileIcon},
        {1, "document-open", QStyle::SP_DialogOpenButton},
        {2, "document-save-as", QStyle::SP_DialogSaveButton},
        {3, "document-print", QStyle::SP_FileDialogDetailedView},
        {5, "edit-find", QStyle::SP_FileDialogContentsView},
        {11, "format-text-bold", QStyle::SP_FileDialogListView},
        {12, "format-text-italic", QStyle::SP_FileDialogListView},
        {13, "format-text-underline", QStyle::SP_FileDialogListView},
        {19, "preferences-desktop-font", QStyle::SP_FileDialogDetailedView},
        {21, "preferences-color", QStyle::SP_DesktopIcon},
        {22, "help-contents", QStyle::SP_DialogHelpButton},
        {23, "application-exit", QStyle::SP_DialogCloseButton},
        {24, "document-page-setup", QStyle::SP_ComputerIcon},
        {26, "mail-message-new", QStyle::SP_MessageBoxQuestion},
        {27, "edit-delete", QStyle::SP_TrashIcon},
        {28, "mail-receive", QStyle::SP_ArrowDown},
        {29, "document-properties", QStyle::SP_FileDialogInfoView},
        {30, "list-add", QStyle::SP_FileDialogNewFolder},
        {31, "document-edit", QStyle::SP_FileDialogDetailedView},
        {34, "mail-attachment", QStyle::SP_FileLinkIcon},
        {35, "mail-send", QStyle::SP_ArrowRight},
        {36, "mail-forward", QStyle::SP_ArrowForward},
        {37, "help-about", QStyle::SP_MessageBoxInformation},
        {38, "mail-send-receive", QStyle::SP_BrowserReload},
        {39, "x-office-spreadsheet", QStyle::SP_FileDialogListView},
        {40, "applications-utilities", QStyle::SP_DirIcon},
        {41, "preferences-desktop-locale", QStyle::SP_DriveNetIcon},
        {42, "printer", QStyle::SP_DriveFDIcon},
        {43, "system-users", QStyle::SP_DirHomeIcon},
        {44, "package-x-generic", QStyle::SP_DriveCDIcon},
        {45, "printer", QStyle::SP_DriveHDIcon},
        {46, "mail-read", QStyle::SP_ArrowLeft},
        {47, "mail-unread", QStyle::SP_ArrowRight},
    };
    for (const IconDefinition &icon : icons) {
        // The first row with the index wins. fromTheme returns the style's standard icon when the
        // desktop theme lacks the name.
        if (icon.index == index)
            return QIcon::fromTheme(l1(icon.themeName),
                                    QApplication::style()->standardIcon(icon.fallback));
    }
    // No row for the index: a null icon, which draws nothing.
    return {};
}

void AddPaletteColour(CommandRegistry &registry, const QString &hexText, const QColor &colour,
                      const QString &englishName, const QString &caption)
{
    // Registered as a radio item; the English name is passed in the same place addItem passes a
    // tooltip.
    CommandItem *item =
        registry.add(CommandKeys::ColourPrefix + hexText, caption, Style::Radio, englishName);
    item->setSwatch(colour);
}

void AddAutomaticColour(CommandRegistry &registry, const QString &hexText, const QColor &colour,
                        const QString &englishName, const QString &caption)
{
    // Same as a palette colour, but as a check item rather than a radio item.
    CommandItem *item =
        registry.add(CommandKeys::ColourPrefix + hexText, caption, Style::Check, englishName);
    item->setSwatch(colour);
}

// The items placed here must already be registered, which BuildCommandBar does through
// addColourItems before it calls this.
void BuildColourPalette(CommandRegistry &registry, const QString &barKey)
{
    // Order of the drop-down: the automatic colour, a separator, the grid, a separator, then the
    // custom colour.
    registry.addBar(barKey);
    registry.place(barKey, CommandKeys::AutomaticColour);
    registry.place(barKey, u"FORECOLOUR:SEPARATOR:1"_s);
    QStringList swatches;
    for (const PaletteColour &colour : Palette)
        swatches.append(CommandKeys::ColourPrefix + l1(colour.hexText));
    // 40 swatch keys at 8 per row give five rows, in Palette order.
    registry.placeGrid(barKey, swatches, 8);
    registry.place(barKey, u"FORECOLOUR:SEPARATOR:2"_s);
    // The custom colour, in no menu of old, is offered under the palette.
    registry.place(barKey, CommandKeys::CustomColour);
    // The bar becomes the drop-down of the item with the same key, so "COLOUR" opens it.
    registry.setDropDown(barKey, barKey);
}

void BuildCommandBar(CommandRegistry &registry, const PhraseTable &phrases,
                     const SettingsStore &settings, const QString &applicationFolder)
{
    // Generated items are registered just before the separator they precede. The language items
    // therefore follow "VERSIONS" in registry order, and the colour items follow "STYLE:System".
    for (const ItemDefinition &item : Items) {
        if (l1(item.key) == u"VERSION:SEPARATOR:1"_s)
            addLanguageItems(registry, applicationFolder);
        if (l1(item.key) == u"FORECOLOUR:SEPARATOR:2"_s)
            addColourItems(registry, phrases, settings);
        addItem(registry, item, phrases);
    }
    // These two captions are rebuilt from the label phrases with a language suffix, replacing what
    // Items gave them.
    registry.setCaption(ImportFrench, phrase(phrases, 82) + u" (FR)"_s);
    registry.setCaption(ImportEnglish, phrase(phrases, 83) + u" (US)"_s);
    // These commands start disabled; something else must enable them when they apply.
    for (const QString &key :
         {ModifySale, DeleteSale, SendPurchaseDocument, GeneratePurchaseLicence,
          SendPurchaseLicence, SendDocument, GenerateLicence, SendLicence, SendDocumentToAll})
        registry.setEnabled(key, false);
    // The toolbar and status bar items start checked; nothing here reads the stored settings for
    // them.
    registry.setChecked(Toolbar, true);
    registry.setChecked(Statusbar, true);

    QStringList languages;
    // Counts from 1 and stops at the first missing key. For example, with languages 1, 2 and 4,
    // only 1 and 2 go on the VERSIONS bar.
    for (int n = 1; registry.contains(languageKey(n)); ++n)
        languages.append(languageKey(n));

    // Built in list order before OPTIONS. "MENU" is the only titled bar here; the others are
    // drop-downs of the item named in owner.
    const QList<BarDefinition> bars = {
        {u"MENU"_s, true, QString(), {u"FILE"_s, u"ACTIONS"_s, u"OPTIONS"_s, u"HELP"_s}},
        {u"FILEMENU"_s,
         false,
         u"FILE"_s,
         {NewBase, OpenBase, SaveBase, BasePassword, u"TOOLS:FILE:SEPARATOR"_s, Print, PrintPreview,
          ExportPdf, PageSetup, u"TOOLS:PRINT:SEPARATOR"_s, MailSettingsWindow, Exit}},
        {u"ACTIONS"_s,
         false,
         u"ACTIONS"_s,
         {u"LESTRIS"_s, u"EMAIL:SEPARATOR:3"_s, u"ACTIONSMAIL"_s, u"ACTIONSMANU"_s,
          u"ACTIONSDIVERS"_s, u"ACTIONSENVOIS"_s, u"EMAIL:SEPARATOR:1"_s, Find}},
        {u"ACTIONSMAIL"_s, false, u"ACTIONSMAIL"_s, {ImportFrench, ImportEnglish}},
        {u"ACTIONSMANU"_s, false, u"ACTIONSMANU"_s, {AddSale, ModifySale, DeleteSale}},
        {u"ACTIONSENVOIS"_s,
         false,
         u"ACTIONSENVOIS"_s,
         {SendDocument, GenerateLicence, SendLicence, SendDocumentToAll}},
        {u"ACTIONSDIVERS"_s, false, u"ACTIONSDIVERS"_s, {Products, Customers}},
        {u"LESTRIS"_s,
         false,
         u"LESTRIS"_s,
         {u"TRI:1"_s, u"TRI:2"_s, u"TRI:3"_s, u"TRI:4"_s, u"TRI:5"_s, u"TRI:6"_s, u"TRI:7"_s}},
        {u"VERSIONS"_s, false, u"VERSIONS"_s,
         languages + QStringList{u"VERSION:SEPARATOR:1"_s, PhraseEditor}},
    };
    // Built after OPTIONS. STYLE is titled, and the sale actions bar reuses keys placed on the
    // other bars.
    const QList<BarDefinition> afterOptions = {
        {u"STYLE"_s,
         true,
         u"STYLE"_s,
         {u"STYLE:OfficeXP"_s, u"STYLE:Office2003"_s, u"STYLE:Money"_s, u"STYLE:System"_s}},
        {u"TOOLBARS"_s, false, u"TOOLBARS"_s, {Toolbar, Statusbar}},
        // The display settings that once lived only in the stored settings.
        {u"PARAM"_s,
         false,
         u"PARAM"_s,
         {u"STYLE:OfficeXP"_s, u"STYLE:Office2003"_s, u"STYLE:Money"_s, u"STYLE:System"_s,
          u"VIEW:SEPARATOR:1"_s, u"TAILLE:0"_s, u"TAILLE:1"_s, u"TAILLE:2"_s,
          u"FMT:FONT:SEPARATOR"_s, Font, Bold, Italic, Underline}},
        {u"HELPMENU"_s, false, u"HELP"_s, {HelpTopics, Author, u"HELP:SEPARATOR"_s, About}},
        {SaleActionsMenu,
         false,
         SaleActionsMenu,
         {AddSale, ModifySale, DeleteSale, u"EMAIL:SEPARATOR:1"_s, u"ACTIONSMAIL"_s,
          u"EMAIL:SEPARATOR:2"_s, SendDocument, GenerateLicence, SendLicence,
          u"EMAIL:SEPARATOR:3"_s, Envelope, u"FMT:FONT:SEPARATOR"_s, Author, u"HELP:SEPARATOR"_s,
          About}},
        {u"ACTIONSMANUPOPUP2"_s, false, u"ACTIONSMANUPOPUP2"_s, {EnvelopeOne, EnvelopeAll}},
        {u"ACTIONSMANUPOPUP3"_s,
         false,
         u"ACTIONSMANUPOPUP3"_s,
         {SendPurchaseDocument, GeneratePurchaseLicence, SendPurchaseLicence}},
    };
    // Creates the bar, places its items in order, then ties it to its owner when one is named.
    auto build = [&registry](const BarDefinition &bar) {
        registry.addBar(bar.key, bar.titled ? u"Menu"_s : QString());
        for (const QString &item : bar.items)
            registry.place(bar.key, item);
        if (!bar.owner.isEmpty())
            registry.setDropDown(bar.owner, bar.key);
    };
    for (const BarDefinition &bar : bars)
        build(bar);

    // Built by hand so the colour palette bar is created after "COLOUR" is placed and before
    // "TOOLBARS" and "PARAM", whose bars come later from afterOptions.
    const QString options = u"OPTIONS"_s;
    registry.addBar(options);
    for (const QString &item :
         {AllSales, OtherSales, ShopSales, u"EMAIL:SEPARATOR:1"_s, Stats, u"EMAIL:SEPARATOR:2"_s,
          u"VERSIONS"_s, u"TOOLS:FIND:SEPARATOR"_s, u"COLOUR"_s})
        registry.place(options, item);
    BuildColourPalette(registry, u"COLOUR"_s);
    registry.place(options, u"TOOLBARS"_s);
    registry.place(options, u"PARAM"_s);
    // OPTIONS drops down from the item of the same key, which the top bar lists.
    registry.setDropDown(options, options);

    for (const BarDefinition &bar : afterOptions)
        build(bar);
}

void SetAllMonthsCaption(MonthRibbon &ribbon, const PhraseTable &phrases)
{
    // "Tous les mois" (label 109, also its tooltip). Label 82 names the French mail layout
    // ("Française (FR)") and would read as a language on a month button.
    ribbon.setAllMonthsCaption(phrases.plainLabel(109));
}

void RefreshMonthTooltips(MonthRibbon &ribbon, const PhraseTable &phrases)
{
    // The ribbon reads its own tooltips from the phrase table.
    ribbon.setTooltips(phrases);
}

void SetCommandCaption(CommandRegistry &registry, const QString &key, const QString &caption)
{
    // A direct pass-through to the registry, for callers that have no access to its other methods.
    registry.setCaption(key, caption);
}

void RefreshCommandCaptions(CommandRegistry &registry, const PhraseTable &phrases)
{
    // Commands whose caption is the phrase with its "&" marks. Fixed-text items, language items
    // and palette items are not listed, so they keep their captions.
    static const std::pair<const char *, int> asPhrase[] = {
        {"NEW", 0},
        {"LESTRIS", 80},
        {"TRI:1", 8},
        {"TRI:2", 9},
        {"TRI:3", 10},
        {"TRI:4", 11},
        {"TRI:5", 12},
        {"TRI:6", 13},
        {"TRI:7", 15},
        {"VERSIONS", 81},
        {"VERSION:TOOLS", 85},
        {"FIND", 14},
        {"OBJECT", 17},
        {"ACTIONSMANU", 62},
        {"ACTIONSMANUPOPUP", 62},
        {"ACTIONSMANUPOPUP2", 62},
        {"ACTIONSMANUPOPUP3", 62},
        {"ACTIONSMAIL", 63},
        {"ACTIONSENVOIS", 69},
        {"ACTIONSDIVERS", 74},
        {"AJOUT", 59},
        {"MODIF", 60},
        {"SUPPR", 61},
        {"ENVOIDOC1", 67},
        {"ENVOIDOC", 67},
        {"GENERERLICENCE1", 65},
        {"GENERERLICENCE", 65},
        {"ENVOILICENCE1", 68},
        {"ENVOILICENCE", 68},
        {"ENVOIDOCTOUS", 70},
        {"CREERETIQUETTE", 119},
        {"CREERETIQUETTE1", 119},
        {"CREERETIQUETTEALL", 122},
        {"STATS", 71},
        {"DIVERSPROD", 72},
        {"DIVERSCLIENTS", 78},
        {"PARAM", 26},
        {"STYLE", 37},
        {"STANDARD", 43},
        {"STATUSBAR", 44},
        {"VENTERURODED", 57},
        {"VENTENORURODED", 111},
        {"VENTETOUS", 110},
        {"TAILLE:0", 45},
        {"TAILLE:1", 46},
        {"HELP:ABOUT", 20},
        {"VIEW", 23},
        {"OPTIONS", 25},
        {"HELP", 24},
        {"FONT", 27},
        {"BOLD", 28},
        {"ITALIC", 29},
        {"UNDERLINE", 30},
        {"COLOUR", 31},
        {"FORECOLOUR:AUTOMATIC", 35},
        {"FORECOLOUR:CUSTOM", 36},
        {"PRINTPREVIEW", 141},
        {"EXPORTPDF", 142},
        {"PARAMMESSAGERIE", 148},
    };
    // Commands whose caption is the phrase without "&" marks.
    static const std::pair<const char *, int> asPlainPhrase[] = {
        {"OPEN", 1},      {"SAVE", 2},  {"MOTDEPASSE", 144}, {"PRINT", 3},
        {"PAGESETUP", 5}, {"EXIT", 6},  {"TAILLE:2", 47},    {"HELPTOPICS", 19},
        {"AUTEUR", 48},   {"FILE", 21}, {"ACTIONS", 58},
    };
    // Indices outside the label table give an empty caption, through phrase().
    for (const auto &[key, index] : asPhrase)
        registry.setCaption(l1(key), phrase(phrases, index));
    for (const auto &[key, index] : asPlainPhrase)
        registry.setCaption(l1(key), phrases.plainLabel(index));
    // Rebuilt with their suffixes as in BuildCommandBar, as the loops above do not cover these
    // two.
    registry.setCaption(ImportFrench, phrase(phrases, 82) + u" (FR)"_s);
    registry.setCaption(ImportEnglish, phrase(phrases, 83) + u" (US)"_s);
}

} // namespace CommandBar

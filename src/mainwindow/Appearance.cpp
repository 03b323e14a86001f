/*
 * Turns the stored look settings into what widgets show. A fixed table of four styles gives each
 * its command key, background colour, menu style sheet and gradient "picture", and mainStyleSheet
 * assembles the main window's sheet from it. Look::read gathers every look setting at once.
 * ApplyAppearance pushes one font or colour setting down a window's whole widget tree, pinning the
 * month buttons first so they keep their own font and colours. DressWindow places a secondary
 * window, then applies its strip style, font and colour in one pass.
 */
#include "Appearance.h"

#include "WindowGeometry.h"

#include "SettingsStore.h"
#include "Units.h"
#include "WindowLook.h"

#include <QWidget>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Matched against objectName: widgets with this name are left out of font and colour changes,
// underline excepted.
const QString MonthButtonName = u"Bouton"_s;

// One drawing style. key is the style's command text; the row's place in the table is the style
// number used by every other method here.
struct StyleLook
{
    const char *key;
    QColor background;
    const char *menuSheet; // menu bar and menus
    const char *picture;   // the status panel's and the strips' background
};

const StyleLook &look(int style)
{
    // The order fixes the numbers 0 to 3 that styleIndex returns. The System row has an empty menu
    // sheet, so its menus get no menu rules of their own.
    static const StyleLook looks[4] = {
        {"STYLE:OfficeXP", QColor(192, 192, 192),
         "QMenuBar { background: #d4d0c8; border-bottom: 1px solid #a0a0a0; }"
         "QMenuBar::item { padding: 3px 8px; background: transparent; }"
         "QMenuBar::item:selected { background: #b6bdd2; border: 1px solid #0a246a; }"
         "QMenu { background: #fcfcf9; border: 1px solid #666666; }"
         "QMenu::item { padding: 4px 24px 4px 28px; }"
         "QMenu::item:selected { background: #b6bdd2; border: 1px solid #0a246a; color: black; }"
         "QMenu::item:disabled { color: #a0a0a0; }"
         "QMenu::separator { height: 1px; background: #c5c2b8; margin: 2px 4px 2px 28px; }",
         "qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f0f0f0, stop:1 #b4b4b4)"},
        {"STYLE:Office2003", QColor(170, 199, 239),
         "QMenuBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #e3effe,"
         " stop:1 #9ebef5); border-bottom: 1px solid #6f9be0; }"
         "QMenuBar::item { padding: 3px 8px; background: transparent; }"
         "QMenuBar::item:selected { background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
         " stop:0 #fff4cc, stop:1 #ffd08f); border: 1px solid #000080; }"
         "QMenu { background: #f6f6f6; border: 1px solid #002d96; }"
         "QMenu::item { padding: 4px 24px 4px 28px; }"
         "QMenu::item:selected { background: #ffeec2; border: 1px solid #000080; color: black; }"
         "QMenu::item:disabled { color: #8d8d8d; }"
         "QMenu::separator { height: 1px; background: #6a8ccb; margin: 2px 4px 2px 28px; }",
         "qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #d6e6fd, stop:1 #7ba2e7)"},
        {"STYLE:Money", QColor(128, 128, 128),
         "QMenuBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #5a5a5a,"
         " stop:1 #2e2e2e); color: white; border-bottom: 1px solid #1a1a1a; }"
         "QMenuBar::item { padding: 3px 8px; background: transparent; color: white; }"
         "QMenuBar::item:selected { background: #7a96c8; color: white; }"
         "QMenu { background: #4a4a4a; color: white; border: 1px solid #202020; }"
         "QMenu::item { padding: 4px 24px 4px 28px; color: white; }"
         "QMenu::item:selected { background: #7a96c8; color: white; }"
         "QMenu::item:disabled { color: #9a9a9a; }"
         "QMenu::separator { height: 1px; background: #777777; margin: 2px 4px 2px 28px; }",
         "qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #6e6e6e, stop:1 #2a2a2a)"},
        {"STYLE:System", QColor(224, 224, 224), "",
         "qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f4f4f4, stop:1 #d8d8d8)"},
    };
    // An out-of-range style is clamped. For example, -1 (what styleIndex returns for an unknown
    // key) gives row 0, and 7 gives row 3.
    return looks[qBound(0, style, 3)];
}

QString colourText(const QColor &colour)
{
    // "#rrggbb" form; any alpha is dropped.
    return colour.name(QColor::HexRgb);
}

// The window and every widget in it, the month buttons included.
QList<QWidget *> controlsOf(QWidget *window)
{
    // The window comes first, then its descendants at every depth, as findChildren searches
    // recursively by default.
    QList<QWidget *> controls{window};
    controls += window->findChildren<QWidget *>();
    return controls;
}

} // namespace

int Appearance::styleIndex(const QString &styleKey)
{
    // Exact, case-sensitive comparison against the four keys in table order.
    for (int style = 0; style < 4; ++style) {
        if (styleKey == QLatin1String(look(style).key))
            return style;
    }
    return -1;
}

QColor Appearance::backgroundColour(int style)
{
    return look(style).background;
}

QColor Appearance::automaticSwatch(int style)
{
    // Style 2 is the dark "STYLE:Money" row, where a black box would not show.
    return style == 2 ? QColor(Qt::white) : QColor(Qt::black);
}

QString Appearance::panelPicture(int style)
{
    return QString::fromLatin1(look(style).picture);
}

QString Appearance::mainStyleSheet(int style)
{
    // The hex form of the style's background, reused for the window, the centre and the top panel.
    const QString background = colourText(backgroundColour(style));
    // A checked item with an icon (the automatic colour) and the chosen palette colour are
    // framed, as a check mark is not drawn over an icon.
    const QString checkedFrames =
        u"QMenu::icon:checked { border: 1px solid #303030; background: rgba(255, 255, 255, 110); }"
        "QMenu QToolButton:checked { border: 2px solid #202020; background: transparent; }"_s;
    // The style's menu rules come first, then the framed checked items, then the main window's own
    // rules. darker(130) and darker(140) derive the panels' border lines from the background, the
    // status panel's line a little deeper.
    return QString::fromLatin1(look(style).menuSheet) + checkedFrames +
           u"QMainWindow#FrmMain, QWidget#FrmMainCentre { background: "_s + background +
           u"; }"_s
           // Only the main window's own panels: a dialog opened over it has panels of the same
           // names, which take their window's own look.
           + u"#FrmMainCentre > QFrame#AAAA { background: "_s + background +
           u"; border-bottom: 1px solid "_s + colourText(backgroundColour(style).darker(130)) +
           u"; }"_s + u"#FrmMainCentre > QFrame#SB { background: "_s + panelPicture(style) +
           u"; border-top: 1px solid "_s + colourText(backgroundColour(style).darker(140)) +
           u"; }"_s;
}

QColor Appearance::colourFromHexText(const QString &hexText)
{
    // A text that does not parse and one that parses to no value both end as an empty optional,
    // and so as an invalid QColor.
    const std::optional<quint32> value =
        SettingText::parseHexColour(hexText).value_or(std::nullopt);
    return value ? StoredColour::toQColor(*value) : QColor();
}

QString Appearance::hexTextFromColour(const QColor &colour)
{
    // The text produced here reads back through colourFromHexText to the same stored colour value.
    return SettingText::formatHexColour(quint32(StoredColour::fromQColor(colour)));
}

QColor Appearance::textColour(const SettingsStore &settings)
{
    // Reads the whole Look to resolve the colour, so the fallback rules in Look::read apply here
    // as well.
    return Look::read(settings).textColour;
}

Appearance::Look Appearance::Look::read(const SettingsStore &settings)
{
    Look look;
    look.style = settings.get(Settings::Style);
    // The choice ("Cle") and the colour in force ("Couleur") are written together; a file
    // holding only the colour has it from older versions.
    look.colourKey = settings.get(settings.isStored(Settings::ColourChoice) ? Settings::ColourChoice
                                                                            : Settings::Colour);
    QColor colour;
    // The automatic key leaves colour invalid, which becomes black below.
    if (look.colourKey != u"FORECOLOUR:AUTOMATIC"_s) {
        // A stored custom colour wins for any key other than the automatic one, palette keys
        // included.
        if (const std::optional<quint32> custom = settings.get(Settings::CustomColour))
            colour = StoredColour::toQColor(*custom);
        else
            colour = colourFromHexText(look.colourKey); // no colour for the custom key
    }
    // Black when the key is automatic, or when it is no hex text and no custom colour is stored.
    look.textColour = colour.isValid() ? colour : QColor(Qt::black);
    look.fontFamily = settings.get(Settings::FontName);
    look.bold = settings.get(Settings::FontBold);
    look.italic = settings.get(Settings::FontItalic);
    look.underline = settings.get(Settings::FontUnderline);
    look.ribbonSize = settings.get(Settings::RibbonSize);
    look.toolbarShown = settings.get(Settings::ToolbarShown);
    look.statusbarShown = settings.get(Settings::StatusbarShown);
    return look;
}

int Appearance::ribbonHeightAtStart(int size)
{
    // Size 1 gives 510; size 0, size 2 and any other value give 700.
    return size == 1 ? 510 : 700;
}

int Appearance::ribbonHeightByCommand(const QString &sizeKey)
{
    // "TAILLE:1" gives 510 and "TAILLE:2" gives 700. "TAILLE:0" and any unknown key give 440.
    if (sizeKey == u"TAILLE:1"_s)
        return 510;
    if (sizeKey == u"TAILLE:2"_s)
        return 700;
    return 440;
}

void Appearance::ApplyAppearance(QWidget *window, const QString &key, const SettingsStore &settings)
{
    // Re-reads every look setting on each call, even when only one key is applied.
    ApplyAppearance(window, key, Look::read(settings));
}

void Appearance::ApplyAppearance(QWidget *window, const QString &key, const Look &look)
{
    if (!window)
        return;
    if (key == u"COULEUR"_s) {
        const QColor colour = look.textColour;
        const QList<QWidget *> controls = controlsOf(window);
        // The three roles that labels, edits and buttons draw their text with.
        const auto roles = {QPalette::WindowText, QPalette::Text, QPalette::ButtonText};
        // A widget takes its parent's colours unless it has its own: the month buttons are
        // given their present colours first, so that they keep them.
        for (QWidget *control : controls) {
            if (control->objectName() != MonthButtonName)
                continue;
            QPalette palette = control->palette();
            for (QPalette::ColorRole role : roles)
                palette.setColor(role, palette.color(role));
            control->setPalette(palette);
        }
        for (QWidget *control : controls) {
            if (control->objectName() == MonthButtonName)
                continue;
            // Set on every widget, even one that shows it already by inheritance: a style
            // sheet given to the window later gives its children their palette back.
            QPalette palette = control->palette();
            // A month button's pinned palette would be overwritten here, so those buttons are
            // skipped.
            for (QPalette::ColorRole role : roles)
                palette.setColor(role, colour);
            control->setPalette(palette);
        }
        return;
    }
    // Only the underline also reaches the month buttons: they are neither pinned nor skipped for
    // it.
    const bool underline = key == u"UNDERLINE"_s;
    std::function<void(QFont &)> change;
    if (key == u"FONT"_s) {
        const QString family = look.fontFamily;
        change = [family](QFont &font) { font.setFamily(family); };
    } else if (key == u"BOLD"_s) {
        const bool on = look.bold;
        change = [on](QFont &font) { font.setBold(on); };
    } else if (key == u"ITALIC"_s) {
        const bool on = look.italic;
        change = [on](QFont &font) { font.setItalic(on); };
    } else if (underline) {
        const bool on = look.underline;
        change = [on](QFont &font) { font.setUnderline(on); };
    } else {
        // Any other key changes nothing.
        return;
    }
    const QList<QWidget *> controls = controlsOf(window);
    if (!underline) {
        // The month buttons keep their present font: fix it on them before their parents
        // change, as a widget takes its parent's font unless it has its own.
        for (QWidget *control : controls) {
            if (control->objectName() != MonthButtonName)
                continue;
            const QFont present = control->font();
            QFont pinned = present;
            // Setting family, bold and italic to their present values marks those attributes as
            // the button's own. Underline is left unmarked, so it still follows the window.
            pinned.setFamily(present.family());
            pinned.setBold(present.bold());
            pinned.setItalic(present.italic());
            control->setFont(pinned);
        }
    }
    for (QWidget *control : controls) {
        if (!underline && control->objectName() == MonthButtonName)
            continue;
        QFont font = control->font();
        change(font);
        // Widgets that already show the resulting font are left alone and get no font change.
        if (font != control->font())
            control->setFont(font);
    }
}

void Appearance::DressWindow(QWidget *window, const Look &look)
{
    if (!window)
        return;
    // These open where they were last left, or where their own code puts them.
    static const QStringList keepTheirPlace = {u"FrmStats"_s, u"FrmWorking"_s, u"FrmVente"_s,
                                               u"FrmQuestion"_s, u"FrmPB"_s};
    // The second argument is true except for the listed windows, which therefore keep the place
    // they were given.
    FitToScreen(window, !keepTheirPlace.contains(window->objectName()));
    WindowLook::setStripStyle(window, int(look.style));
    // Font, bold and italic are applied before the colour. The underline is not applied here.
    for (const char *key : {"FONT", "BOLD", "ITALIC", "COULEUR"})
        ApplyAppearance(window, QString::fromLatin1(key), look);
}

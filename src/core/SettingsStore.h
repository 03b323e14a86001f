#pragma once

#include "PhraseText.h"
#include <QString>
#include <QtGlobal>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <type_traits>

class QSettings;

// The four drawing styles, in the order of their command keys ("STYLE:OfficeXP",
// "STYLE:Office2003", "STYLE:Money", "STYLE:System"); the number is the style index the
// windows draw with.
enum class WindowStyle
{
    OfficeXP = 0,
    Office2003 = 1,
    Money = 2,
    System = 3
};

// The text forms of stored values. Each parse takes the text as found in the file and
// returns nothing for a text it does not recognise; each format gives the text that parse
// reads back, byte for byte the form the file has always held.
namespace SettingText {
// "True"/"False"; "-1", "1" and any case of "true" read as true, "0" and any case of
// "false" as false.
std::optional<bool> parseBool(const QString &text);
QString formatBool(const bool &value);
// "1"/"0": any other whole number reads as true.
std::optional<bool> parseFlag(const QString &text);
QString formatFlag(const bool &value);
std::optional<int> parseInt(const QString &text);
QString formatInt(const int &value);
// Any text, as it is.
std::optional<QString> parseText(const QString &text);
QString formatText(const QString &value);
// A length in twips: the text of a single-precision number ("12000", "1234.5"). An empty
// value stands for a place the reader computes.
std::optional<std::optional<double>> parseTwips(const QString &text);
QString formatTwips(const std::optional<double> &value);
// A year of four digits, "0000" to "9999".
std::optional<int> parseYear(const QString &text);
QString formatYear(const int &value);
// "STYLE:Office2003".
std::optional<WindowStyle> parseStyle(const QString &text);
QString formatStyle(const WindowStyle &value);
// The number of a command key of one family: "TRI:1" and up, "TAILLE:0".."TAILLE:2",
// "VERSION:1" and up.
std::optional<int> parseSortKey(const QString &text);
QString formatSortKey(const int &value);
std::optional<int> parseRibbonSize(const QString &text);
QString formatRibbonSize(const int &value);
std::optional<int> parseLanguage(const QString &text);
QString formatLanguage(const int &value);
// A colour command key: "FORECOLOUR:AUTOMATIC", "FORECOLOUR:CUSTOM" or a palette colour
// "FORECOLOUR:&H8080".
std::optional<QString> parseColourKey(const QString &text);
QString formatColourKey(const QString &value);
// A colour as the system keeps it (red in the low byte), in the text "&H3399" (the form
// "FORECOLOUR:&H3399" of older versions and a bare "&3399" are read too). An empty value
// is no colour.
std::optional<std::optional<quint32>> parseHexColour(const QString &text);
QString formatHexColour(const std::optional<quint32> &value);
// The sale form's caption layout: "VF" (French, 0) or "EN" (English, 1); any other
// text reads as English, as it always has.
std::optional<int> parseCaptionLayout(const QString &text);
QString formatCaptionLayout(const int &value);
} // namespace SettingText

// One stored setting: where it lives, its type, its value when nothing usable is stored,
// and how it is kept as text. A stored text that does not parse reads as the default and
// stays in the file as it was.
template <typename T> struct SettingKey
{
    using Type = T;
    const char *section;
    const char *key;
    T defaultValue;
    std::optional<T> (*parse)(const QString &text);
    QString (*format)(const T &value);
};

// Every section and key of "Ostrel Ventes " with its type and default, in one place.
// Keys formed at run time ("LineBackcolor"/<product>, "Liste"/"W" + n, "Rechercher"/"OptRef" + n,
// "Impression"/"Left" + n, "Top" + n, "Licence"/<entry>) are read with SettingsStore directly.
namespace Settings {
namespace detail {
using namespace SettingText;
using Twips = std::optional<double>;
using Colour = std::optional<quint32>;
inline SettingKey<int> number(const char *section, const char *key, int byDefault)
{
    return {section, key, byDefault, parseInt, formatInt};
}
inline SettingKey<bool> boolean(const char *section, const char *key, bool byDefault)
{
    return {section, key, byDefault, parseBool, formatBool};
}
inline SettingKey<QString> text(const char *section, const char *key, const char *byDefault)
{
    return {section, key, QString::fromUtf8(byDefault), parseText, formatText};
}
inline SettingKey<Twips> twips(const char *section, const char *key, Twips byDefault = {})
{
    return {section, key, byDefault, parseTwips, formatTwips};
}
} // namespace detail

// "Screen"/"WindowState": 0 normal, 1 minimised, 2 maximised.
inline const SettingKey<int> WindowState = detail::number("Screen", "WindowState", 2);
inline const SettingKey<detail::Twips> WindowLeft = detail::twips("Screen", "Left");
inline const SettingKey<detail::Twips> WindowTop = detail::twips("Screen", "Top");
inline const SettingKey<detail::Twips> WindowWidth = detail::twips("Screen", "Width", 12000);
inline const SettingKey<detail::Twips> WindowHeight = detail::twips("Screen", "Height", 8000);
inline const SettingKey<detail::Twips> QuestionLeft = detail::twips("Question", "Left");
inline const SettingKey<detail::Twips> QuestionTop = detail::twips("Question", "Top");
inline const SettingKey<QString> FontName = detail::text("Fonts", "Font", "Verdana");
inline const SettingKey<bool> FontBold = detail::boolean("Fonts", "BOLD", false);
inline const SettingKey<bool> FontItalic = detail::boolean("Fonts", "ITALIC", false);
inline const SettingKey<bool> FontUnderline = detail::boolean("Fonts", "UNDERLINE", false);
inline const SettingKey<QString> FontAlignment = detail::text("Fonts", "ALIGNEMENT", "ALIGNLEFT");
inline const SettingKey<QString> ColourChoice{
    "Couleur", "Cle", QStringLiteral("FORECOLOUR:AUTOMATIC"), SettingText::parseColourKey,
    SettingText::formatColourKey};
inline const SettingKey<QString> Colour{"Couleur", "Couleur",
                                        QStringLiteral("FORECOLOUR:AUTOMATIC"),
                                        SettingText::parseColourKey, SettingText::formatColourKey};
inline const SettingKey<detail::Colour> CustomColour{
    "Couleur", "Custom", std::nullopt, SettingText::parseHexColour, SettingText::formatHexColour};
inline const SettingKey<WindowStyle> Style{"Style", "Style", WindowStyle::Office2003,
                                           SettingText::parseStyle, SettingText::formatStyle};
inline const SettingKey<int> RibbonSize{"Style", "Taille", 0, SettingText::parseRibbonSize,
                                        SettingText::formatRibbonSize};
inline const SettingKey<bool> ToolbarShown = detail::boolean("Style", "Toolbar", true);
inline const SettingKey<bool> StatusbarShown = detail::boolean("Style", "Statusbar", true);
// The sales shown: 0 other sales, 1 shop sales, 2 all. A number outside 0 to 2 shows all
// sales and ticks no channel.
inline const SettingKey<int> ChannelFilter = detail::number("Style", "VENTERURODED", 2);
inline const SettingKey<int> SortKey{"Tris", "Tri", 6, SettingText::parseSortKey,
                                     SettingText::formatSortKey};
inline const SettingKey<bool> CustomersNP{"Tris", "NP", false, SettingText::parseFlag,
                                          SettingText::formatFlag};
inline const SettingKey<int> Language{"Langues", "Langue", 2, SettingText::parseLanguage,
                                      SettingText::formatLanguage};
inline const SettingKey<QString> LanguageName = detail::text("Langues", "LangueDefaut", "");
// The month shown: 0 to 11, 12 for the whole year.
inline const SettingKey<int> Month = detail::number("Mensuel", "Mois", 12);
inline const SettingKey<int> YearPosition = detail::number("Stats", "Annee", 0);
// The year shown; the default (-1) stands for the current year.
inline const SettingKey<int> YearText{"Stats", "VAnnee", -1, SettingText::parseYear,
                                      SettingText::formatYear};
inline const SettingKey<int> ChartMonth = detail::number("Stats", "Mois", 12);
// Without a stored size the chart opens at its smallest.
inline const SettingKey<detail::Twips> ChartWidth = detail::twips("Stats", "Width");
inline const SettingKey<detail::Twips> ChartHeight = detail::twips("Stats", "Height");
inline const SettingKey<detail::Twips> ChartLeft = detail::twips("Stats", "Left");
inline const SettingKey<detail::Twips> ChartTop = detail::twips("Stats", "Top");
inline const SettingKey<int> VersionPosition = detail::number("Version", "Version", 0);
inline const SettingKey<int> LicencePosition = detail::number("Licence", "Licence", 0);
inline const SettingKey<QString> LicenceProgram = detail::text("Licence", "Programme", "");
inline const SettingKey<int> SaleType = detail::number("Vente", "Type", 0);
inline const SettingKey<int> ReviewType = detail::number("Working", "Type", 0);
inline const SettingKey<detail::Twips> SaleWindowLeft = detail::twips("Working", "Left");
inline const SettingKey<detail::Twips> SaleWindowTop = detail::twips("Working", "Top");
inline const SettingKey<int> CaptionLayout{
    "Settings", "VersionW", 0, SettingText::parseCaptionLayout, SettingText::formatCaptionLayout};
inline const SettingKey<int> SearchOption = detail::number("Rechercher", "OptRecherche", 0);
inline const SettingKey<int> EnvelopeKind = detail::number("Impression", "Etiquette", 0);
// The order-mail layout last chosen for reading the inbox ("RURODEDFR", "RURODEDUS",
// "VENTE"): remembered for the seller, never read back to pass it on.
inline const SettingKey<QString> OrderMailLayout = detail::text("RURODED", "VENTE", "RURODEDFR");
// Where the database is and how it is opened. The password default is the one every
// existing "Vente.ven" was made with.
inline const SettingKey<QString> DatabasePassword =
    detail::text("Database", "Password", "Mord\xC3\xA9quintal");
// The author's addresses, opened by the about box and the "AUTEUR" command.
inline const SettingKey<QString> AuthorWebSite =
    detail::text("Auteur", "Site", "https://www.ostrel.fr/");
inline const SettingKey<QString> AuthorContact =
    detail::text("Auteur", "Contact", "mailto:contact@ostrel.fr");

// "Liste"/"W1".."W8": widths of the sales grid's columns 1 to 8.
inline constexpr int GridColumnWidthDefaults[8] = {100, 100, 80, 200, 200, 500, 500, 500};
} // namespace Settings

// Per-user text values addressed by (application name, section, key). Each application
// name is one INI file in the per-user config folder ($XDG_CONFIG_HOME/Kadrun). Values are
// written to disk at once. An unreadable or damaged file reads as empty: defaults apply.
class SettingsStore
{
public:
    // folder: where the INI files live; empty means the per-user config folder.
    explicit SettingsStore(const QString &folder = {});
    ~SettingsStore();
    SettingsStore(const SettingsStore &) = delete;
    SettingsStore &operator=(const SettingsStore &) = delete;

    QString read(const QString &application, const QString &section, const QString &key,
                 const QString &defaultValue = {}) const;
    void write(const QString &application, const QString &section, const QString &key,
               const QString &value);
    // Removes every section and key of one application name.
    void remove(const QString &application);
    bool contains(const QString &application, const QString &section, const QString &key) const;

    // Shorthands for the application title "Ostrel Ventes ", for keys formed at run time.
    QString value(const QString &section, const QString &key,
                  const QString &defaultValue = {}) const;
    void setValue(const QString &section, const QString &key, const QString &value);

    // A typed value: parsed from the stored text, or the key's default when nothing is
    // stored or the text does not parse.
    template <typename T> T get(const SettingKey<T> &key) const
    {
        const std::optional<QString> text = stored(key.section, key.key);
        if (!text)
            return key.defaultValue;
        std::optional<T> parsed = key.parse(*text);
        return parsed ? std::move(*parsed) : key.defaultValue;
    }
    template <typename T> void set(const SettingKey<T> &key, const std::type_identity_t<T> &value)
    {
        store(key.section, key.key, key.format(value));
    }
    // The text as the file holds it (the default's text when absent), and a text written
    // as it is: for files from elsewhere and for checking the stored form.
    template <typename T> QString storedText(const SettingKey<T> &key) const
    {
        return stored(key.section, key.key).value_or(key.format(key.defaultValue));
    }
    template <typename T> void storeText(const SettingKey<T> &key, const QString &text)
    {
        store(key.section, key.key, text);
    }
    template <typename T> bool isStored(const SettingKey<T> &key) const
    {
        return stored(key.section, key.key).has_value();
    }

    // A stored boolean is "True" or "False"; "-1", "1" and any case of "true" read as true.
    static bool toBool(const QString &text);
    static QString fromBool(bool value);

    QString folder() const { return m_folder; }

    // Told, once per run, when a change cannot be written (a read-only or full disk): the
    // store has no window of its own to say it.
    void onWriteFailure(std::function<void(const PhraseText &message)> tell);

private:
    std::optional<QString> stored(const char *section, const char *key) const;
    void store(const char *section, const char *key, const QString &text);
    QSettings &file(const QString &application) const;
    void reportFailure(const QSettings &settings);

    QString m_folder;
    mutable std::map<QString, std::unique_ptr<QSettings>> m_files;
    std::function<void(const PhraseText &)> m_tellWriteFailure;
    bool m_writeFailureTold = false;
};

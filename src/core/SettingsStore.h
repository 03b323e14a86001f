#pragma once

#include "PhraseText.h"
#include <QString>

#include <functional>
#include <map>
#include <memory>

class QSettings;

// One stored setting: where it lives and what it is when nothing is stored.
// An empty default marks a value that the reader computes (centred positions, the
// current year) or that has none.
struct SettingKey
{
    const char *section;
    const char *key;
    const char *defaultValue;
};

// Every section and key of "Ostrel Ventes " with its default, in one place.
// Keys formed at run time ("LineBackcolor"/<product>, "Liste"/"W" + n, "Rechercher"/"OptRef" + n,
// "Impression"/"Left" + n, "Top" + n, "Licence"/<entry>) are read with SettingsStore directly.
namespace Settings {
inline constexpr SettingKey WindowState{"Screen", "WindowState", "2"};
inline constexpr SettingKey WindowLeft{"Screen", "Left", ""};
inline constexpr SettingKey WindowTop{"Screen", "Top", ""};
inline constexpr SettingKey WindowWidth{"Screen", "Width", "12000"};
inline constexpr SettingKey WindowHeight{"Screen", "Height", "8000"};
inline constexpr SettingKey QuestionLeft{"Question", "Left", ""};
inline constexpr SettingKey QuestionTop{"Question", "Top", ""};
inline constexpr SettingKey FontName{"Fonts", "Font", "Verdana"};
inline constexpr SettingKey FontBold{"Fonts", "BOLD", "False"};
inline constexpr SettingKey FontItalic{"Fonts", "ITALIC", "False"};
inline constexpr SettingKey FontUnderline{"Fonts", "UNDERLINE", "False"};
inline constexpr SettingKey FontAlignment{"Fonts", "ALIGNEMENT", "ALIGNLEFT"};
inline constexpr SettingKey ColourChoice{"Couleur", "Cle", "FORECOLOUR:AUTOMATIC"};
inline constexpr SettingKey Colour{"Couleur", "Couleur", "FORECOLOUR:AUTOMATIC"};
inline constexpr SettingKey CustomColour{"Couleur", "Custom", ""};
inline constexpr SettingKey Style{"Style", "Style", "STYLE:Office2003"};
inline constexpr SettingKey RibbonSize{"Style", "Taille", "TAILLE:0"};
inline constexpr SettingKey ToolbarShown{"Style", "Toolbar", "True"};
inline constexpr SettingKey StatusbarShown{"Style", "Statusbar", "True"};
inline constexpr SettingKey ChannelFilter{"Style", "VENTERURODED", "2"};
inline constexpr SettingKey SortKey{"Tris", "Tri", "TRI:6"};
inline constexpr SettingKey CustomersNP{"Tris", "NP", "0"};
inline constexpr SettingKey Language{"Langues", "Langue", "VERSION:2"};
inline constexpr SettingKey LanguageName{"Langues", "LangueDefaut", ""};
inline constexpr SettingKey Month{"Mensuel", "Mois", "12"};
inline constexpr SettingKey YearPosition{"Stats", "Annee", "0"};
inline constexpr SettingKey YearText{"Stats", "VAnnee", ""}; // default: the current year
inline constexpr SettingKey ChartMonth{"Stats", "Mois", "12"};
inline constexpr SettingKey ChartWidth{"Stats", "Width", "12000"};
inline constexpr SettingKey ChartHeight{"Stats", "Height", "8000"};
inline constexpr SettingKey ChartLeft{"Stats", "Left", ""};
inline constexpr SettingKey ChartTop{"Stats", "Top", ""};
inline constexpr SettingKey VersionPosition{"Version", "Version", "0"};
inline constexpr SettingKey LicencePosition{"Licence", "Licence", "0"};
inline constexpr SettingKey LicenceProgram{"Licence", "Programme", ""};
inline constexpr SettingKey SaleType{"Vente", "Type", "0"};
inline constexpr SettingKey ReviewType{"Working", "Type", "0"};
inline constexpr SettingKey SaleWindowLeft{"Working", "Left", ""};
inline constexpr SettingKey SaleWindowTop{"Working", "Top", ""};
inline constexpr SettingKey CaptionLayout{"Settings", "VersionW", "VF"};
inline constexpr SettingKey SearchOption{"Rechercher", "OptRecherche", "0"};
inline constexpr SettingKey EnvelopeAll{"Impression", "ALL", "o"};
inline constexpr SettingKey EnvelopeKind{"Impression", "Etiquette", "0"};
inline constexpr SettingKey OrderMailLayout{"RURODED", "VENTE", "RURODEDFR"};
// Where the database is and how it is opened. The password default is the one every
// existing "Vente.ven" was made with.
inline constexpr SettingKey DatabasePassword{"Database", "Password", "Mord\xC3\xA9quintal"};
// The author's addresses, opened by the about box and the "AUTEUR" command.
inline constexpr SettingKey AuthorWebSite{"Auteur", "Site", "https://www.ostrel.fr/"};
inline constexpr SettingKey AuthorContact{"Auteur", "Contact", "mailto:contact@ostrel.fr"};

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

    // Shorthands for the application title "Ostrel Ventes ".
    QString value(const SettingKey &key) const;
    QString value(const QString &section, const QString &key,
                  const QString &defaultValue = {}) const;
    void setValue(const SettingKey &key, const QString &value);
    void setValue(const QString &section, const QString &key, const QString &value);
    bool boolValue(const SettingKey &key) const;
    int intValue(const SettingKey &key, int fallback = 0) const;
    void setBool(const SettingKey &key, bool value);

    // A stored boolean is "True" or "False"; "-1", "1" and any case of "true" read as true.
    static bool toBool(const QString &text);
    static QString fromBool(bool value);

    QString folder() const { return m_folder; }

    // Told, once per run, when a change cannot be written (a read-only or full disk): the
    // store has no window of its own to say it.
    void onWriteFailure(std::function<void(const PhraseText &message)> tell);

private:
    QSettings &file(const QString &application) const;
    void reportFailure(const QSettings &settings);

    QString m_folder;
    mutable std::map<QString, std::unique_ptr<QSettings>> m_files;
    std::function<void(const PhraseText &)> m_tellWriteFailure;
    bool m_writeFailureTold = false;
};

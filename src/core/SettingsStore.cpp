/*
 * Stores settings as text in one INI file per application name under a folder, each file opened
 * once through a cached QSettings. Every write and remove syncs at once and reports an access
 * error through the callback, once per store. The SettingText pairs turn a setting's text into a
 * typed value and back; each parse gives nothing for text it does not accept, and each format
 * writes text its parse reads back.
 */
#include "SettingsStore.h"

#include "AppContext.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {
// QSettings takes the slash as a group separator, so the section becomes the INI group [section].
QString groupKey(const QString &section, const QString &key)
{
    return section + u'/' + key;
}
} // namespace

SettingsStore::SettingsStore(const QString &folder) : m_folder(folder)
{
    if (m_folder.isEmpty())
        m_folder =
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u"/Kadrun"_s;
    // Creating the folder lets QSettings create the file on the first write; if that still fails,
    // it shows up later as an AccessError.
    QDir().mkpath(m_folder);
}

SettingsStore::~SettingsStore() = default;

QSettings &SettingsStore::file(const QString &application) const
{
    auto it = m_files.find(application);
    if (it == m_files.end()) {
        // "Ostrel Ventes " keeps its trailing blank as a name but not in the file name.
        const QString path = m_folder + u'/' + application.trimmed() + u".ini"_s;
        // Keyed by the untrimmed name, with one QSettings per name kept for the store's lifetime.
        it = m_files.emplace(application, std::make_unique<QSettings>(path, QSettings::IniFormat))
                 .first;
    }
    return *it->second;
}

QString SettingsStore::read(const QString &application, const QString &section, const QString &key,
                            const QString &defaultValue) const
{
    const QVariant stored = file(application).value(groupKey(section, key));
    // An invalid QVariant means the key is absent.
    if (!stored.isValid())
        return defaultValue;
    // A hand-edited file may hold a list ("a, b"); read it back as the text it was.
    if (stored.typeId() == QMetaType::QStringList)
        return stored.toStringList().join(u", "_s);
    return stored.toString();
}

void SettingsStore::write(const QString &application, const QString &section, const QString &key,
                          const QString &value)
{
    QSettings &settings = file(application);
    settings.setValue(groupKey(section, key), value);
    // Syncing at once puts the value on disk and makes status() reflect this write.
    settings.sync();
    reportFailure(settings);
}

void SettingsStore::onWriteFailure(std::function<void(const PhraseText &)> tell)
{
    m_tellWriteFailure = std::move(tell);
}

void SettingsStore::reportFailure(const QSettings &settings)
{
    // Only AccessError is reported. With no callback set the flag stays unset, so a callback set
    // later still hears of the next failure.
    if (settings.status() != QSettings::AccessError || m_writeFailureTold || !m_tellWriteFailure)
        return;
    // Once per run: every later change would fail the same way.
    m_writeFailureTold = true;
    m_tellWriteFailure(PhraseText::message(Messages::SettingsNotWritten,
                                           {QDir::toNativeSeparators(settings.fileName())}));
}

void SettingsStore::remove(const QString &application)
{
    QSettings &settings = file(application);
    // Clears every key in that application's file.
    settings.clear();
    settings.sync();
    reportFailure(settings);
}

bool SettingsStore::contains(const QString &application, const QString &section,
                             const QString &key) const
{
    return file(application).contains(groupKey(section, key));
}

QString SettingsStore::value(const QString &section, const QString &key,
                             const QString &defaultValue) const
{
    return read(ApplicationTitle, section, key, defaultValue);
}

void SettingsStore::setValue(const QString &section, const QString &key, const QString &value)
{
    write(ApplicationTitle, section, key, value);
}

std::optional<QString> SettingsStore::stored(const char *section, const char *key) const
{
    const QString s = QString::fromUtf8(section);
    const QString k = QString::fromUtf8(key);
    // contains tells an absent key from a stored empty text, which read with an empty default
    // cannot.
    if (!contains(ApplicationTitle, s, k))
        return std::nullopt;
    return read(ApplicationTitle, s, k);
}

void SettingsStore::store(const char *section, const char *key, const QString &text)
{
    write(ApplicationTitle, QString::fromUtf8(section), QString::fromUtf8(key), text);
}

bool SettingsStore::toBool(const QString &text)
{
    // Text that cannot be parsed counts as false.
    return SettingText::parseBool(text).value_or(false);
}

QString SettingsStore::fromBool(bool value)
{
    return SettingText::formatBool(value);
}

namespace {
// The number after a command key's family prefix, within [lowest, highest].
std::optional<int> keyNumber(const QString &text, QStringView prefix, int lowest, int highest)
{
    // Case-sensitive prefix check. With prefix "TRI:" and range 1 to 999, "TRI:12" gives 12, while
    // "TRI:" (empty number) and "TRI:0" (out of range) give nothing.
    if (!text.startsWith(prefix))
        return std::nullopt;
    bool ok = false;
    const int number = QStringView(text).mid(prefix.size()).toInt(&ok);
    if (!ok || number < lowest || number > highest)
        return std::nullopt;
    return number;
}

constexpr QStringView StylePrefix = u"STYLE:";
// A name's position is its WindowStyle value, used by both parseStyle and formatStyle, so this
// order must follow the enum's.
constexpr QStringView StyleNames[] = {u"OfficeXP", u"Office2003", u"Money", u"System"};
} // namespace

std::optional<bool> SettingText::parseBool(const QString &text)
{
    // Trimmed, with "true"/"false" in any case; "-1" and "1" are true, "0" is false, and anything
    // else, such as "2", is rejected.
    const QString t = text.trimmed();
    if (t.compare(u"true"_s, Qt::CaseInsensitive) == 0 || t == u"-1"_s || t == u"1"_s)
        return true;
    if (t.compare(u"false"_s, Qt::CaseInsensitive) == 0 || t == u"0"_s)
        return false;
    return std::nullopt;
}

QString SettingText::formatBool(const bool &value)
{
    return value ? u"True"_s : u"False"_s;
}

std::optional<bool> SettingText::parseFlag(const QString &text)
{
    // Any integer other than zero is true, for example "-1" or "5".
    const std::optional<int> number = parseInt(text);
    if (!number)
        return std::nullopt;
    return *number != 0;
}

QString SettingText::formatFlag(const bool &value)
{
    return value ? u"1"_s : u"0"_s;
}

std::optional<int> SettingText::parseInt(const QString &text)
{
    bool ok = false;
    // " 42 " gives 42; "4.2" and "" are rejected.
    const int number = text.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return number;
}

QString SettingText::formatInt(const int &value)
{
    return QString::number(value);
}

std::optional<QString> SettingText::parseText(const QString &text)
{
    // Every text is accepted as it is.
    return text;
}

QString SettingText::formatText(const QString &value)
{
    return value;
}

std::optional<std::optional<double>> SettingText::parseTwips(const QString &text)
{
    // Far beyond any screen, well inside what a pixel count can hold.
    constexpr double LargestTwips = 10'000'000.0;
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // Rejects empty or non-numeric text, NaN, infinities and anything beyond ±10,000,000. An
    // accepted value always comes back as a filled inner optional.
    if (!ok || !std::isfinite(value) || std::abs(value) > LargestTwips)
        return std::nullopt;
    return std::optional<double>(value);
}

// Rounded through float: 1234.5678901 is written "1234.568", and an empty value is written as
// empty text.
QString SettingText::formatTwips(const std::optional<double> &value)
{
    // Seven significant digits: what a single-precision number holds.
    return value ? QString::number(double(float(*value)), 'g', 7) : QString();
}

std::optional<int> SettingText::parseYear(const QString &text)
{
    const std::optional<int> year = parseInt(text);
    // Only 0 to 9999 is accepted; formatYear pads to four digits, so 123 is written "0123".
    if (!year || *year < 0 || *year > 9999)
        return std::nullopt;
    return year;
}

QString SettingText::formatYear(const int &value)
{
    return u"%1"_s.arg(value, 4, 10, QChar(u'0'));
}

std::optional<WindowStyle> SettingText::parseStyle(const QString &text)
{
    // Prefix and name must match exactly, including case: "STYLE:Money" gives 2, "STYLE:money"
    // gives nothing.
    if (!text.startsWith(StylePrefix))
        return std::nullopt;
    const QStringView name = QStringView(text).mid(StylePrefix.size());
    for (int style = 0; style < int(std::size(StyleNames)); ++style) {
        if (name == StyleNames[style])
            return WindowStyle(style);
    }
    return std::nullopt;
}

QString SettingText::formatStyle(const WindowStyle &value)
{
    // An enum value outside the table is clamped to the first or last name.
    return StylePrefix + StyleNames[qBound(0, int(value), int(std::size(StyleNames)) - 1)];
}

// "TRI:1" to "TRI:999" are accepted.
std::optional<int> SettingText::parseSortKey(const QString &text)
{
    // A number no sort has groups by the type alone.
    return keyNumber(text, u"TRI:", 1, 999);
}

QString SettingText::formatSortKey(const int &value)
{
    return u"TRI:"_s + QString::number(value);
}

std::optional<int> SettingText::parseRibbonSize(const QString &text)
{
    // Only "TAILLE:0" to "TAILLE:2" are accepted.
    return keyNumber(text, u"TAILLE:", 0, 2);
}

QString SettingText::formatRibbonSize(const int &value)
{
    return u"TAILLE:"_s + QString::number(value);
}

std::optional<int> SettingText::parseLanguage(const QString &text)
{
    // "VERSION:1" to "VERSION:999" are accepted.
    return keyNumber(text, u"VERSION:", 1, 999);
}

QString SettingText::formatLanguage(const int &value)
{
    return u"VERSION:"_s + QString::number(value);
}

std::optional<QString> SettingText::parseColourKey(const QString &text)
{
    // The two named forms must match exactly. The "&H" form is kept only when parseHexColour finds
    // a colour in it: value_or(nullopt) turns both a rejection and an empty result into false. For
    // example, "FORECOLOUR:&HFF" reads as 255 and is kept as written.
    if (text == u"FORECOLOUR:AUTOMATIC"_s || text == u"FORECOLOUR:CUSTOM"_s)
        return text;
    if (text.startsWith(u"FORECOLOUR:&H"_s) && parseHexColour(text).value_or(std::nullopt))
        return text;
    return std::nullopt;
}

QString SettingText::formatColourKey(const QString &value)
{
    return value;
}

std::optional<std::optional<quint32>> SettingText::parseHexColour(const QString &text)
{
    QString digits = text.trimmed();
    // Empty text means no colour (an empty inner value), which is not the same as a rejection.
    if (digits.isEmpty())
        return std::optional<quint32>();
    if (digits.startsWith(u"FORECOLOUR:"_s))
        digits = digits.mid(11); // the form written by older versions for the custom colour
    // "&H" in any case, or a bare "&", is dropped before the hex digits.
    if (digits.startsWith(u"&H"_s, Qt::CaseInsensitive))
        digits = digits.mid(2);
    else if (digits.startsWith(u'&'))
        digits = digits.mid(1);
    bool ok = false;
    const qint64 value = digits.toLongLong(&ok, 16);
    // Empty digits, non-hex text and negative values such as "-1" are rejected.
    if (!ok || digits.isEmpty() || value < 0)
        return std::nullopt;
    // Only the low 24 bits are kept: "&H1FF0000" gives 0xFF0000.
    return std::optional<quint32>(quint32(value & 0xFFFFFF));
}

QString SettingText::formatHexColour(const std::optional<quint32> &value)
{
    // Uppercase hex without padding, so 0x00FF is written "&HFF", which parseHexColour reads back.
    return value ? u"&H"_s + QString::number(*value, 16).toUpper() : QString();
}

std::optional<int> SettingText::parseCaptionLayout(const QString &text)
{
    // Only exactly "VF" gives 0; any other text, including empty text, gives 1, so this never
    // rejects.
    return text == u"VF"_s ? 0 : 1;
}

QString SettingText::formatCaptionLayout(const int &value)
{
    // 0 is written "VF" and any other value "EN", both of which parseCaptionLayout reads back.
    return value == 0 ? u"VF"_s : u"EN"_s;
}

#include "SettingsStore.h"

#include "AppContext.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {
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
    QDir().mkpath(m_folder);
}

SettingsStore::~SettingsStore() = default;

QSettings &SettingsStore::file(const QString &application) const
{
    auto it = m_files.find(application);
    if (it == m_files.end()) {
        // "Ostrel Ventes " keeps its trailing blank as a name but not in the file name.
        const QString path = m_folder + u'/' + application.trimmed() + u".ini"_s;
        it = m_files.emplace(application, std::make_unique<QSettings>(path, QSettings::IniFormat))
                 .first;
    }
    return *it->second;
}

QString SettingsStore::read(const QString &application, const QString &section, const QString &key,
                            const QString &defaultValue) const
{
    const QVariant stored = file(application).value(groupKey(section, key));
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
    settings.sync();
    reportFailure(settings);
}

void SettingsStore::onWriteFailure(std::function<void(const PhraseText &)> tell)
{
    m_tellWriteFailure = std::move(tell);
}

void SettingsStore::reportFailure(const QSettings &settings)
{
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
    settings.clear();
    settings.sync();
    reportFailure(settings);
}

bool SettingsStore::contains(const QString &application, const QString &section,
                             const QString &key) const
{
    return file(application).contains(groupKey(section, key));
}

QString SettingsStore::value(const SettingKey &key) const
{
    return read(ApplicationTitle, QString::fromUtf8(key.section), QString::fromUtf8(key.key),
                QString::fromUtf8(key.defaultValue));
}

QString SettingsStore::value(const QString &section, const QString &key,
                             const QString &defaultValue) const
{
    return read(ApplicationTitle, section, key, defaultValue);
}

void SettingsStore::setValue(const SettingKey &key, const QString &value)
{
    write(ApplicationTitle, QString::fromUtf8(key.section), QString::fromUtf8(key.key), value);
}

void SettingsStore::setValue(const QString &section, const QString &key, const QString &value)
{
    write(ApplicationTitle, section, key, value);
}

bool SettingsStore::boolValue(const SettingKey &key) const
{
    return toBool(value(key));
}

int SettingsStore::intValue(const SettingKey &key, int fallback) const
{
    bool ok = false;
    const int number = value(key).trimmed().toInt(&ok);
    if (ok)
        return number;
    const int byDefault = QString::fromUtf8(key.defaultValue).toInt(&ok);
    return ok ? byDefault : fallback;
}

void SettingsStore::setBool(const SettingKey &key, bool value)
{
    setValue(key, fromBool(value));
}

bool SettingsStore::toBool(const QString &text)
{
    const QString t = text.trimmed();
    return t.compare(u"true"_s, Qt::CaseInsensitive) == 0 || t == u"-1"_s || t == u"1"_s;
}

QString SettingsStore::fromBool(bool value)
{
    return value ? u"True"_s : u"False"_s;
}

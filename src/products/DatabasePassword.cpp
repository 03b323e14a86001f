#include "DatabasePassword.h"

#include "SecretStore.h"
#include "SettingsStore.h"

#include <QFileInfo>

QString DatabasePassword::keyFor(const QString &databasePath)
{
    return QStringLiteral("Base de ventes ") + QFileInfo(databasePath).absoluteFilePath();
}

QString DatabasePassword::current(SecretStore &store, const SettingsStore &settings, const QString &databasePath)
{
    const std::optional<QString> kept = store.read(keyFor(databasePath));
    return kept && !kept->isEmpty() ? *kept : settings.value(Settings::DatabasePassword);
}

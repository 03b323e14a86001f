/*
 * Works out the password of a database file: a non-empty keyring entry under its absolute path
 * wins, else the setting's value is used.
 */
#include "DatabasePassword.h"

#include "SecretStore.h"
#include "SettingsStore.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

QString DatabasePassword::keyFor(const QString &databasePath)
{
    return u"Base de ventes "_s + QFileInfo(databasePath).absoluteFilePath();
}

QString DatabasePassword::current(SecretStore &store, const SettingsStore &settings,
                                  const QString &databasePath)
{
    const std::optional<QString> kept = store.read(keyFor(databasePath));
    // An empty keyring entry counts as no entry.
    return kept && !kept->isEmpty() ? *kept : settings.value(Settings::DatabasePassword);
}

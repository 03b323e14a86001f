/*
 * Maps a sales database file to its keyring entries and decides which passwords to try when
 * opening it. Keys are built from the file's absolute path, so each file gets one entry for its
 * password and one for a password it is being changed to. candidates lists the kept entry, then
 * the pending entry, then the setting. A change calls beginChange before the file takes the new
 * password, and finishChange or abandonChange after it.
 */
#include "DatabasePassword.h"

#include "SecretStore.h"
#include "SettingsStore.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

QString DatabasePassword::keyFor(const QString &databasePath)
{
    // absoluteFilePath makes "Vente.ven" and "./Vente.ven", read from the same working folder,
    // give the same key, for example "Base de ventes /data/Vente.ven".
    return u"Base de ventes "_s + QFileInfo(databasePath).absoluteFilePath();
}

QString DatabasePassword::pendingKeyFor(const QString &databasePath)
{
    return u"Base de ventes (nouveau mot de passe) "_s + QFileInfo(databasePath).absoluteFilePath();
}

QList<DatabasePassword::Candidate> DatabasePassword::candidates(SecretStore &store,
                                                                const SettingsStore &settings,
                                                                const QString &databasePath)
{
    QList<Candidate> list;
    // A missing or empty keyring value is skipped and is never offered as a candidate.
    if (const std::optional<QString> kept = store.read(keyFor(databasePath));
        kept && !kept->isEmpty())
        list.append({Source::Keyring, *kept});
    if (const std::optional<QString> pending = store.read(pendingKeyFor(databasePath));
        pending && !pending->isEmpty())
        list.append({Source::Pending, *pending});
    // The setting is appended even when it is empty or equals an earlier candidate. The list
    // therefore always has at least one entry, which current() relies on when it takes first().
    list.append({Source::Setting, settings.get(Settings::DatabasePassword)});
    return list;
}

QStringList DatabasePassword::passwords(const QList<Candidate> &candidates)
{
    QStringList list;
    for (const Candidate &candidate : candidates)
        list << candidate.password;
    return list;
}

QString DatabasePassword::current(SecretStore &store, const SettingsStore &settings,
                                  const QString &databasePath)
{
    return candidates(store, settings, databasePath).first().password;
}

bool DatabasePassword::isPublic(const SettingsStore &settings, const QString &password)
{
    // Compares with both the setting's default and its present value, so a password typed into the
    // settings file also counts as readable by anyone.
    return password == Settings::DatabasePassword.defaultValue ||
           password == settings.get(Settings::DatabasePassword);
}

bool DatabasePassword::keep(SecretStore &store, const QString &databasePath,
                            const QString &password)
{
    return store.write(keyFor(databasePath), password);
}

bool DatabasePassword::beginChange(SecretStore &store, const QString &databasePath,
                                   const QString &newPassword)
{
    return store.write(pendingKeyFor(databasePath), newPassword);
}

bool DatabasePassword::finishChange(SecretStore &store, const QString &databasePath,
                                    const QString &newPassword)
{
    // The kept key is written before the pending one is removed, so at every moment one of the two
    // entries holds the new password. The result of remove is not checked.
    if (!store.write(keyFor(databasePath), newPassword))
        return false; // the pending one stays, and still opens the file
    store.remove(pendingKeyFor(databasePath));
    return true;
}

void DatabasePassword::abandonChange(SecretStore &store, const QString &databasePath)
{
    store.remove(pendingKeyFor(databasePath));
}

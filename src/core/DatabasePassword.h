#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class SecretStore;
class SettingsStore;

// The password of a sales database file, for the program and the tool alike: the one the
// seller chose, kept in the desktop keyring under the file's path; during a change, the
// new one kept as pending until the file has it; else the setting's (whose default every
// file was made with before a password was chosen, and which anyone can read).
class DatabasePassword
{
public:
    enum class Source
    {
        Keyring, // the password kept in the keyring
        Pending, // a new password kept before the file was given it
        Setting  // [Database] Password of the settings
    };
    struct Candidate
    {
        Source source;
        QString password;
    };

    // The keyring's keys of a database file: its password, and one being given to it.
    static QString keyFor(const QString &databasePath);
    static QString pendingKeyFor(const QString &databasePath);

    // The passwords to try, in order: the kept one, the pending one, the setting's.
    static QList<Candidate> candidates(SecretStore &store, const SettingsStore &settings,
                                       const QString &databasePath);
    static QStringList passwords(const QList<Candidate> &candidates);
    // The first password to open the file with.
    static QString current(SecretStore &store, const SettingsStore &settings,
                           const QString &databasePath);
    // True for a password anyone can read: the built-in one and the setting's.
    static bool isPublic(const SettingsStore &settings, const QString &password);

    // Keeps the password of the file; false when it could only be kept in memory.
    static bool keep(SecretStore &store, const QString &databasePath, const QString &password);
    // A change in two steps around the file's own: the new password is kept as pending
    // before the file is given it (an open finds it even when the program stops between
    // the two), then promoted to the kept one. False when the keyring did not keep it.
    static bool beginChange(SecretStore &store, const QString &databasePath,
                            const QString &newPassword);
    static bool finishChange(SecretStore &store, const QString &databasePath,
                             const QString &newPassword);
    // The file kept its password: the pending one is forgotten.
    static void abandonChange(SecretStore &store, const QString &databasePath);
};

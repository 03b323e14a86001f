#pragma once

#include <QString>

class SecretStore;
class SettingsStore;

// The password of a sales database file: the one the seller chose, kept in the desktop
// keyring under the file's path, else the setting's (whose default every file was made
// with before a password was chosen).
class DatabasePassword
{
public:
    // The keyring's key of a database file.
    static QString keyFor(const QString &databasePath);
    // The password to open the file with.
    static QString current(SecretStore &store, const SettingsStore &settings,
                           const QString &databasePath);
};

#pragma once

#include <QString>

#include <optional>

using namespace Qt::StringLiterals;

// Secrets (passwords) kept in the desktop keyring, under the service "Kadrun" and a key of
// the caller's choice. Calls are synchronous: each waits for the keyring's answer.
//
// When no keyring answers (no Secret Service on the session bus, no session bus at all),
// secrets are kept in this process's memory instead, for the run only; keptInMemory() then
// says so, so that the caller can tell the user. The memory is shared by every store of
// the process. A secret is never logged nor written anywhere else.
class SecretStore
{
public:
    static inline const QString DefaultService = u"Kadrun"_s;

    explicit SecretStore(const QString &service = DefaultService, int timeoutMs = 120000);

    // The secret stored under key; nothing when none is.
    std::optional<QString> read(const QString &key);
    // Stores the secret under key, replacing the one there. False when it could only be
    // kept in memory.
    bool write(const QString &key, const QString &secret);
    // Forgets the secret under key, in the keyring and in memory.
    void remove(const QString &key);

    // True once a keyring call of this process failed for want of a keyring: from then on
    // secrets live in memory only, until the program ends.
    static bool keptInMemory();

private:
    enum class Outcome
    {
        Done,
        NotFound,
        NoKeyring
    };
    Outcome readKeyring(const QString &key, QString &secret);
    Outcome writeKeyring(const QString &key, const QString &secret);
    Outcome removeKeyring(const QString &key);
    QString memoryKey(const QString &key) const;

    QString m_service;
    int m_timeoutMs;
};

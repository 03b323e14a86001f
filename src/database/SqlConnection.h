#pragma once

#include <QString>

#include <memory>

struct sqlite3;

// One open SQLCipher connection, closed when it goes.
class SqlConnection
{
public:
    // Opens path and gives the key (the password's UTF-8 bytes). The key is checked only
    // by the first read. On failure gives null and sets code to the engine's code.
    static std::unique_ptr<SqlConnection> open(const QString &path, const QString &password,
                                               bool create, int &code, QString &detail);
    // Test bases only: from now on, every file made or opened in this process derives its
    // key from the password in that many rounds instead of the engine's own count, which is
    // deliberately slow. A file made so opens only under the same count. The program never
    // calls it: its files keep the engine's derivation. rounds 0 gives the engine's count
    // back. Call it before any connection is open.
    static bool setKeyDerivationRounds(int rounds);

    ~SqlConnection();
    SqlConnection(const SqlConnection &) = delete;
    SqlConnection &operator=(const SqlConnection &) = delete;

    sqlite3 *handle() const { return m_db; }
    // Runs statements without parameters or results.
    int exec(const char *sql);
    // The engine's description of the last failure.
    QString lastError() const;
    // Rows changed by the last insert, update or delete.
    qint64 changes() const;
    void setBusyTimeout(int milliseconds);

private:
    explicit SqlConnection(sqlite3 *db) : m_db(db) {}
    sqlite3 *m_db = nullptr;
};

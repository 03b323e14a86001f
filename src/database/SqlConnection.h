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

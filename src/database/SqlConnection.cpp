/*
 * Wraps one SQLCipher handle. open makes it and gives it the key, the destructor closes it, and
 * the small members pass straight through to the engine for that handle. setKeyDerivationRounds
 * works through a short-lived in-memory connection, because the setting it changes holds for the
 * whole process.
 */
#include "SqlConnection.h"

#include <QFile>

// SQLITE_HAS_CODEC must be defined before sqlite3.h is included, so that the header declares
// sqlite3_key.
#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

std::unique_ptr<SqlConnection> SqlConnection::open(const QString &path, const QString &password,
                                                   bool create, int &code, QString &detail)
{
    sqlite3 *db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    code = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr);
    if (code == SQLITE_OK) {
        const QByteArray key = password.toUtf8();
        code = sqlite3_key(db, key.constData(), int(key.size()));
    }
    // Either step can fail after a handle exists, so its message is read before it is closed; when
    // opening failed with no handle, detail stays empty and the close gets null.
    if (code != SQLITE_OK) {
        detail = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
        sqlite3_close_v2(db);
        return nullptr;
    }
    // From here on, failures carry extended codes, which tell apart kinds of failure that the base
    // code alone lumps together.
    sqlite3_extended_result_codes(db, 1);
    return std::unique_ptr<SqlConnection>(new SqlConnection(db));
}

bool SqlConnection::setKeyDerivationRounds(int rounds)
{
    // The engine's default count is process-wide: set through any connection, it holds for
    // every key given afterwards. Its own value is read before the first change.
    static int engineRounds = 0;
    sqlite3 *db = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    // engineRounds is read only on the first call, before anything has changed it, so that a later
    // call with 0 can put the engine's own count back.
    if (engineRounds == 0) {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA cipher_default_kdf_iter", -1, &statement, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            engineRounds = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
    }
    // When the engine's count could not be read, wanted stays 0; then nothing is set and false is
    // returned.
    const int wanted = rounds > 0 ? rounds : engineRounds;
    const QByteArray pragma = "PRAGMA cipher_default_kdf_iter = " + QByteArray::number(wanted);
    const bool done =
        wanted > 0 && sqlite3_exec(db, pragma.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return done;
}

SqlConnection::~SqlConnection()
{
    sqlite3_close_v2(m_db);
}

int SqlConnection::exec(const char *sql)
{
    return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
}

QString SqlConnection::lastError() const
{
    return QString::fromUtf8(sqlite3_errmsg(m_db));
}

qint64 SqlConnection::changes() const
{
    return sqlite3_changes(m_db);
}

void SqlConnection::setBusyTimeout(int milliseconds)
{
    sqlite3_busy_timeout(m_db, milliseconds);
}

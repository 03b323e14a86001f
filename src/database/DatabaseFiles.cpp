#include "DatabaseFiles.h"

#include "SalesDatabase.h"
#include "SqlConnection.h"
#include "StoreRows.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#define SQLITE_HAS_CODEC 1 // sqlite3_rekey
#include <sqlite3.h>

#include <filesystem>

using namespace Qt::StringLiterals;
using namespace StoreRows;

DbStatus DatabaseFiles::backupTo(const QString &targetPath)
{
    if (DbStatus open = m_db.ensureOpen(); !open)
        return open;
    const QFileInfo target(targetPath);
    if (target.exists() && target.canonicalFilePath() == QFileInfo(m_db.m_path).canonicalFilePath())
        return DbStatus::failure(DbMessage::CopyOverBase);

    // Written beside the target, then renamed over it: the target is never half-written.
    QTemporaryFile temporary(target.absoluteDir().filePath(target.fileName() + u".XXXXXX"_s));
    if (!temporary.open())
        return DbStatus::failure(DbMessage::CopyNotWritten,
                                 {DbText::path(targetPath), temporary.errorString()});
    temporary.close();

    int code = SQLITE_OK;
    QString detail;
    {
        // While this connection holds the write lock (a change under way, a replacement
        // waiting for its safety copy), the engine copies from no connection that is
        // writing: the copy reads through a connection of its own, which sees the base as
        // it was committed last, and which no other program can change meanwhile.
        std::unique_ptr<SqlConnection> reader;
        if (m_db.m_transactionDepth > 0 || m_db.m_writeLocked) {
            reader = SqlConnection::open(m_db.m_path, m_db.m_password, false, code, detail);
            // Under a replacement's lock nothing is worth waiting for (see below).
            if (reader)
                reader->setBusyTimeout(m_db.m_writeLocked ? 0 : m_db.m_busyTimeout);
        }
        std::unique_ptr<SqlConnection> copy =
            code != SQLITE_OK
                ? nullptr
                : SqlConnection::open(temporary.fileName(), m_db.m_password, false, code, detail);
        if (copy) {
            SqlConnection &source = reader ? *reader : *m_db.m_connection;
            sqlite3_backup *backup =
                sqlite3_backup_init(copy->handle(), "main", source.handle(), "main");
            if (!backup) {
                code = sqlite3_errcode(copy->handle());
                detail = copy->lastError();
            } else {
                code = sqlite3_backup_step(backup, -1);
                sqlite3_backup_finish(backup);
                if (code == SQLITE_DONE)
                    code = SQLITE_OK;
                else
                    detail = copy->lastError();
            }
        }
    }
    // A replacement of a file in its ordinary (rollback) form holds it exclusively, so no
    // connection reads it; nothing can change it either, and no change of it is pending
    // anywhere but in the file (no write-ahead log): its bytes are the base as committed.
    const QFileInfo log(m_db.m_path + u"-wal"_s);
    if ((code & 0xff) == SQLITE_BUSY && m_db.m_writeLocked && (!log.exists() || log.size() == 0)) {
        QFile::remove(temporary.fileName());
        code = QFile::copy(m_db.m_path, temporary.fileName()) ? SQLITE_OK : SQLITE_CANTOPEN;
    }
    if (code != SQLITE_OK) {
        const DbStatus failure = m_db.engineFailure(code, detail);
        m_db.m_reopenNeeded = false; // the copy failed, not our file
        return DbStatus::failure(DbMessage::CopyFailedThen,
                                 {DbText::path(targetPath), failure.message});
    }
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(temporary.fileName()).toStdString(),
                            QFile::encodeName(target.absoluteFilePath()).toStdString(), error);
    if (error)
        return DbStatus::failure(
            DbMessage::CopyFailed,
            {DbText::path(targetPath), QString::fromLocal8Bit(error.message().c_str())});
    temporary.setAutoRemove(false);
    return DbStatus::success();
}

DbStatus DatabaseFiles::replaceFrom(const QString &sourcePath,
                                    const std::function<DbStatus()> &whileLocked)
{
    if (m_db.m_transactionDepth > 0)
        return DbStatus::failure(DbMessage::ReplaceDuringChange);
    if (DbStatus open = m_db.ensureOpen(); !open)
        return open;
    m_db.setBulkWrites(false);

    sqlite3 *source = nullptr;
    int code = sqlite3_open_v2(QFile::encodeName(sourcePath).constData(), &source,
                               SQLITE_OPEN_READONLY, nullptr);
    if (code == SQLITE_OK) {
        const QByteArray key = m_db.m_password.toUtf8();
        code = sqlite3_key(source, key.constData(), int(key.size()));
    }
    QString detail = source ? QString::fromUtf8(sqlite3_errmsg(source)) : QString();
    DbStatus before;
    if (code == SQLITE_OK) {
        sqlite3_backup *backup =
            sqlite3_backup_init(m_db.m_connection->handle(), "main", source, "main");
        if (!backup) {
            code = sqlite3_errcode(m_db.m_connection->handle());
            detail = m_db.m_connection->lastError();
        } else {
            // A first step of no page takes the base's write lock (after the busy timeout
            // lets another program's change end) and keeps it to the end: what runs before
            // the copy sees the base exactly as it is replaced.
            code = sqlite3_backup_step(backup, 0);
            if (code == SQLITE_OK && whileLocked) {
                m_db.m_writeLocked = true;
                before = whileLocked();
                m_db.m_writeLocked = false;
            }
            if (code == SQLITE_OK && before)
                code = sqlite3_backup_step(backup, -1);
            // Finishing before the last step rolls everything back.
            sqlite3_backup_finish(backup);
            if (code == SQLITE_DONE || !before)
                code = SQLITE_OK;
            else
                detail = QString::fromUtf8(sqlite3_errmsg(source));
        }
    }
    sqlite3_close_v2(source);
    if (!before)
        return before;
    if (code != SQLITE_OK) {
        const DbStatus failure = m_db.engineFailure(code, detail);
        return DbStatus::failure(DbMessage::NotReplaced, {failure.message});
    }
    // Opened again as at start: the schema checked, the indexes it lacks added.
    m_db.close();
    const DbStatus reopened = m_db.ensureOpen();
    m_db.announce(SalesChange::WholeBase);
    return reopened;
}

DbStatus DatabaseFiles::checkIntegrity()
{
    QStringList problems;
    const DbStatus status = m_db.read("PRAGMA integrity_check", {},
                                      [&](const SqlStatement &row) { problems << row.text(0); });
    if (!status)
        return status;
    if (problems == QStringList{u"ok"_s})
        return DbStatus::success();
    m_db.m_reopenNeeded = true;
    return DbStatus::failure(DbMessage::BaseDamagedBecause,
                             {DbText::path(m_db.m_path), problems.mid(0, 5).join(u"; ")});
}

DbStatus DatabaseFiles::changePassword(const QString &newPassword)
{
    if (m_db.m_transactionDepth > 0)
        return DbStatus::failure(DbMessage::PasswordDuringChange);
    if (DbStatus open = m_db.ensureOpen(); !open)
        return open;
    m_db.setBulkWrites(false); // the engine changes the key of an ordinary file only
    // The file is ours alone for the change: no other program reads a page half-changed,
    // and the engine's commit cannot be refused.
    if (const int code = m_db.m_connection->exec("BEGIN EXCLUSIVE"); code != SQLITE_OK)
        return m_db.engineFailure(code, *m_db.m_connection);
    // The engine rewrites every page under the new key in one transaction. Its result
    // says nothing (it succeeds even when the commit did not happen), and the connection's
    // keys are not to be trusted afterwards: the file is opened again, and the password
    // that opens it tells whether the change went through.
    const QByteArray key = newPassword.toUtf8();
    sqlite3_rekey(m_db.m_connection->handle(), key.constData(), int(key.size()));
    m_db.m_connection->exec("COMMIT");
    m_db.close();
    const QString oldPassword = m_db.m_password;
    m_db.m_password = newPassword;
    if (m_db.ensureOpen())
        return DbStatus::success();
    m_db.close();
    m_db.m_password = oldPassword;
    const DbStatus reopened = m_db.ensureOpen();
    return DbStatus::failure(DbMessage::PasswordNotChanged,
                             {DbText::path(m_db.m_path),
                              reopened ? DbText(DbMessage::OldPasswordStays) : reopened.message});
}

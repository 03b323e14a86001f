#include "DatabaseFiles.h"

#include "DatabaseCopies.h"
#include "FileCopy.h"
#include "Progress.h"
#include "SalesDatabase.h"
#include "SqlConnection.h"
#include "StoreRows.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

#define SQLITE_HAS_CODEC 1 // sqlite3_rekey
#include <sqlite3.h>

using namespace Qt::StringLiterals;
using namespace StoreRows;

namespace {

// Runs one statement with text parameters to its end; the engine's code.
int runStatement(sqlite3 *db, const char *sql, const QStringList &parameters = {})
{
    SqlStatement statement(db, sql);
    if (statement.prepareCode() != SQLITE_OK)
        return statement.prepareCode();
    for (qsizetype i = 0; i < parameters.size(); ++i)
        statement.bind(int(i + 1), parameters[i]);
    int code;
    while ((code = statement.step()) == SQLITE_ROW) {
    }
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

// The first column of the first row of a statement; empty when there is none.
QString firstText(sqlite3 *db, const char *sql)
{
    SqlStatement statement(db, sql);
    return statement.prepareCode() == SQLITE_OK && statement.step() == SQLITE_ROW
               ? statement.text(0)
               : QString();
}

DbStatus cancelled()
{
    return DbStatus::failure(DbMessage::Cancelled);
}

} // namespace

int DatabaseFiles::engineCopy(const QString &path, QString &detail)
{
    int code = SQLITE_OK;
    // While this connection holds the write lock (a change under way), the engine copies
    // from no connection that is writing: the copy reads through a connection of its own,
    // which sees the base as it was committed last, and which no other program can change
    // meanwhile.
    std::unique_ptr<SqlConnection> reader;
    if (m_db.m_transactionDepth > 0 || m_db.m_writeLocked) {
        reader = SqlConnection::open(m_db.m_path, m_db.m_password, false, code, detail);
        if (reader)
            reader->setBusyTimeout(m_db.m_writeLocked ? 0 : m_db.m_busyTimeout);
    }
    std::unique_ptr<SqlConnection> copy =
        code != SQLITE_OK ? nullptr
                          : SqlConnection::open(path, m_db.m_password, false, code, detail);
    if (!copy)
        return code;
    SqlConnection &source = reader ? *reader : *m_db.m_connection;
    sqlite3_backup *backup = sqlite3_backup_init(copy->handle(), "main", source.handle(), "main");
    if (!backup) {
        detail = copy->lastError();
        return sqlite3_errcode(copy->handle());
    }
    code = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    // A copy of a base under a log would be one too: it is given the ordinary journal, so
    // that it is one file, with no log beside it.
    if (code == SQLITE_DONE)
        code = copy->exec("PRAGMA journal_mode = DELETE");
    if (code != SQLITE_OK)
        detail = copy->lastError();
    return code;
}

DbStatus DatabaseFiles::backupTo(const QString &targetPath, Progress *progress)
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
    if (progress)
        progress->setCancellable(true);

    // The file's own bytes are the base as committed while no writer can change them: a
    // read transaction of this connection holds the engine's shared lock (a change of
    // another program waits to write the file until it ends, and an interrupted change
    // was rolled back before it could begin); a change or a replacement of this connection
    // holds more. Not so under a write-ahead log (the latest changes are in the log), nor
    // after a change of this connection's own transaction: the backup interface copies
    // those.
    sqlite3 *db = m_db.m_connection->handle();
    const bool ownLock = m_db.m_transactionDepth == 0 && !m_db.m_writeLocked;
    int code = SQLITE_OK;
    QString detail;
    bool written = false; // a failure of the target, not of the base
    if (ownLock) {
        code = m_db.m_connection->exec("BEGIN");
        if (code == SQLITE_OK)
            code = runStatement(db, "SELECT count(*) FROM sqlite_master");
    }
    // Under a replacement's lock the connection runs no statement (one would end the
    // replacement's transaction): a log is told by its file.
    const QFileInfo log(m_db.m_path + u"-wal"_s);
    const bool logged =
        m_db.m_writeLocked
            ? log.exists() && log.size() > 0
            : firstText(db, "PRAGMA main.journal_mode").compare(u"wal"_s, Qt::CaseInsensitive) == 0;
    const bool bytes = code == SQLITE_OK && !m_db.m_bulkWrites && !logged &&
                       !(m_db.m_transactionDepth > 0 && m_db.m_uncommittedChanges);
    if (bytes) {
        code = FileCopy::copyMainFile(db, temporary, progress, 0.95, detail);
        written = code == SQLITE_IOERR && !detail.isEmpty();
    }
    if (ownLock)
        m_db.m_connection->exec("COMMIT");
    if (code == SQLITE_OK && !bytes) {
        temporary.close();
        code = engineCopy(temporary.fileName(), detail);
    } else if (code == SQLITE_OK && !FileCopy::sync(temporary, detail)) {
        code = SQLITE_IOERR;
        written = true;
    }
    temporary.close();
    if (code == FileCopy::Cancelled)
        return cancelled();
    if (written)
        return DbStatus::failure(DbMessage::CopyFailed, {DbText::path(targetPath), detail});
    if (code != SQLITE_OK) {
        const DbStatus failure = m_db.engineFailure(code, detail);
        m_db.m_reopenNeeded = false; // the copy failed, not our file
        return DbStatus::failure(DbMessage::CopyFailedThen,
                                 {DbText::path(targetPath), failure.message});
    }
    // The copy must open, with the base's password, and hold the sales, before it
    // replaces anything.
    if (const DbFileStatus check = DatabaseCopies::checkSalesFile(
            temporary.fileName(), m_db.m_password, DatabaseCopies::Depth::Schema);
        !check)
        return DbStatus::failure(DbMessage::CopyFailed, {DbText::path(targetPath), check.message});
    if (progress) {
        progress->setCancellable(false);
        if (progress->cancelled())
            return cancelled();
    }
    if (!FileCopy::renameOver(temporary.fileName(), target.absoluteFilePath(), detail))
        return DbStatus::failure(DbMessage::CopyFailed, {DbText::path(targetPath), detail});
    temporary.setAutoRemove(false);
    if (progress)
        progress->setFraction(1);
    return DbStatus::success();
}

DbStatus DatabaseFiles::replaceFrom(const QString &sourcePath,
                                    const std::function<DbStatus()> &whileLocked,
                                    Progress *progress,
                                    const std::optional<QString> &sourcePassword)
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
        // The engine decrypts each page with the source's key and encrypts it with the
        // base's: a file under another password is copied in the same one pass.
        const QByteArray key = sourcePassword.value_or(m_db.m_password).toUtf8();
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
            // Then the pages, in steps that tell how far the copy is.
            while (code == SQLITE_OK && before) {
                code = sqlite3_backup_step(backup, 4096);
                if (progress && sqlite3_backup_pagecount(backup) > 0)
                    progress->setFraction(1.0 - double(sqlite3_backup_remaining(backup)) /
                                                    sqlite3_backup_pagecount(backup));
            }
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
    // Checked again as at start, on the same connection (its key stays the base's): the
    // schema, the indexes it lacks added.
    const DbStatus checked = m_db.checkOrCreateTables(*m_db.m_connection);
    if (!checked)
        m_db.close();
    m_db.announce(SalesChange::WholeBase);
    return checked;
}

DbStatus DatabaseFiles::emptySales(const std::function<DbStatus()> &whileLocked, Progress *progress)
{
    if (m_db.m_transactionDepth > 0)
        return DbStatus::failure(DbMessage::ReplaceDuringChange);
    if (DbStatus open = m_db.ensureOpen(); !open)
        return open;
    m_db.setBulkWrites(false);

    // The empty base is made beside the base, attached to its connection under the same
    // key: the same statements make its tables and indexes, the catalogue is copied in.
    // Made in one go, never used before it is whole: no journal, nothing forced to disk.
    QTemporaryFile fresh(m_db.m_path + u".XXXXXX"_s);
    if (!fresh.open())
        return DbStatus::failure(DbMessage::NotReplaced, {fresh.errorString()});
    fresh.close();
    sqlite3 *db = m_db.m_connection->handle();
    int code = runStatement(db, "ATTACH ?1 AS fresh", {fresh.fileName()});
    if (code == SQLITE_OK) {
        const qint64 version = firstText(db, "PRAGMA main.user_version").toLongLong();
        QStringList statements{u"PRAGMA fresh.journal_mode = OFF"_s,
                               u"PRAGMA fresh.synchronous = OFF"_s,
                               u"PRAGMA fresh.user_version = %1"_s.arg(version), u"BEGIN"_s};
        {
            static const QRegularExpression created(u"^(CREATE (?:UNIQUE )?(?:TABLE|INDEX) )"_s,
                                                    QRegularExpression::CaseInsensitiveOption);
            SqlStatement schema(db, "SELECT type, name, sql FROM main.sqlite_master WHERE sql "
                                    "NOT NULL AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                                    "ORDER BY type = 'index', rowid");
            QStringList copies;
            int step;
            while ((step = schema.step()) == SQLITE_ROW) {
                QString sql = schema.text(2);
                sql.replace(created, u"\\1fresh."_s);
                statements << sql;
                const QString name = schema.text(1);
                if (schema.text(0) == u"table"_s && name.compare(u"Ventes"_s, Qt::CaseInsensitive))
                    copies << u"INSERT INTO fresh.\"%1\" SELECT * FROM main.\"%1\""_s.arg(name);
            }
            code = schema.prepareCode() != SQLITE_OK ? schema.prepareCode()
                   : step == SQLITE_DONE             ? SQLITE_OK
                                                     : step;
            statements << copies << u"COMMIT"_s;
        }
        for (qsizetype i = 0; code == SQLITE_OK && i < statements.size(); ++i)
            code = m_db.m_connection->exec(statements[i].toUtf8().constData());
        if (code != SQLITE_OK)
            m_db.m_connection->exec("ROLLBACK");
        m_db.m_connection->exec("DETACH fresh");
    }
    if (code != SQLITE_OK) {
        const DbStatus failure = m_db.engineFailure(code, *m_db.m_connection);
        return DbStatus::failure(DbMessage::NotReplaced, {failure.message});
    }
    return replaceFrom(fresh.fileName(), whileLocked, progress);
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

DbStatus DatabaseFiles::changePassword(const QString &newPassword, Progress *progress)
{
    if (m_db.m_transactionDepth > 0)
        return DbStatus::failure(DbMessage::PasswordDuringChange);
    if (DbStatus open = m_db.ensureOpen(); !open)
        return open;
    m_db.setBulkWrites(false);
    if (progress)
        progress->setFraction(-1);
    // The file is ours alone from here until the new file has taken its place: the
    // connection takes the engine's exclusive lock and, in its exclusive locking mode,
    // keeps it after the (empty) transaction, while the new file is written through it.
    // Any failure closes the connection, which lets the lock go.
    const auto release = [&] { m_db.close(); };
    if (const int code = m_db.m_connection->exec(
            "PRAGMA main.locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;");
        code != SQLITE_OK) {
        const DbStatus busy = m_db.engineFailure(code, *m_db.m_connection);
        release();
        return busy;
    }
    // One pass of the engine writes every table and index, under the new key, into a file
    // beside the base; proven by opening it with the new password, it is renamed over the
    // base. Until then the base is untouched.
    const auto failed = [&](const DbText &why) {
        release();
        return DbStatus::failure(
            DbMessage::PasswordNotChanged,
            {DbText::path(m_db.m_path),
             DbText(DbMessage::FileAndReason, {DbText(DbMessage::OldPasswordStays), why})});
    };
    QTemporaryFile rekeyed(m_db.m_path + u".XXXXXX"_s);
    if (!rekeyed.open())
        return failed(rekeyed.errorString());
    rekeyed.close();
    sqlite3 *db = m_db.m_connection->handle();
    QString why;
    int code = runStatement(db, "ATTACH ?1 AS rekeyed KEY ?2", {rekeyed.fileName(), newPassword});
    if (code == SQLITE_OK) {
        const qint64 version = firstText(db, "PRAGMA main.user_version").toLongLong();
        const QStringList statements{u"PRAGMA rekeyed.journal_mode = OFF"_s,
                                     u"PRAGMA rekeyed.synchronous = OFF"_s,
                                     u"SELECT sqlcipher_export('rekeyed')"_s,
                                     u"PRAGMA rekeyed.user_version = %1"_s.arg(version)};
        for (qsizetype i = 0; code == SQLITE_OK && i < statements.size(); ++i)
            code = m_db.m_connection->exec(statements[i].toUtf8().constData());
        if (code != SQLITE_OK)
            why = m_db.m_connection->lastError();
        m_db.m_connection->exec("DETACH rekeyed");
    } else {
        why = m_db.m_connection->lastError();
    }
    if (code != SQLITE_OK)
        return failed(why);
    QFile written(rekeyed.fileName());
    if (!written.open(QIODevice::ReadWrite) || !FileCopy::sync(written, why))
        return failed(why.isEmpty() ? written.errorString() : why);
    written.close();
    if (const DbFileStatus check = DatabaseCopies::checkSalesFile(rekeyed.fileName(), newPassword,
                                                                  DatabaseCopies::Depth::Schema);
        !check)
        return failed(check.message);
    if (!FileCopy::renameOver(rekeyed.fileName(), m_db.m_path, why))
        return failed(why);
    rekeyed.setAutoRemove(false);
    // The file has the new password from here on, whatever follows: the connection to
    // the old file goes, with its lock, and the next use opens the new one.
    m_db.close();
    m_db.m_password = newPassword;
    m_db.ensureOpen();
    if (progress)
        progress->setFraction(1);
    return DbStatus::success();
}

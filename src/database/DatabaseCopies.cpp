#include "DatabaseCopies.h"

#include "FileCopy.h"

#include "Sale.h"
#include "SalesDatabase.h"
#include "SalesSchema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryFile>

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

using Code = DbFileStatus::Code;

// One connection, closed when it goes.
struct Connection
{
    sqlite3 *db = nullptr;
    Connection() = default;
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;
    ~Connection() { sqlite3_close_v2(db); }

    int open(const QString &path, const QString &password, int flags)
    {
        int code = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr);
        if (code == SQLITE_OK) {
            const QByteArray key = password.toUtf8();
            code = sqlite3_key(db, key.constData(), int(key.size()));
        }
        if (db)
            sqlite3_extended_result_codes(db, 1);
        return code;
    }
    QString error() const { return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString(); }

    // Runs one statement with text parameters to its end; the engine's code.
    int run(const char *sql, const QStringList &parameters = {})
    {
        sqlite3_stmt *statement = nullptr;
        int code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
        for (qsizetype i = 0; code == SQLITE_OK && i < parameters.size(); ++i) {
            const QByteArray value = parameters[i].toUtf8();
            code = sqlite3_bind_text(statement, int(i + 1), value.constData(), int(value.size()),
                                     SQLITE_TRANSIENT);
        }
        while (code == SQLITE_OK || code == SQLITE_ROW)
            code = sqlite3_step(statement);
        sqlite3_finalize(statement);
        return code == SQLITE_DONE ? SQLITE_OK : code;
    }

    // The rows of one column of a statement; the engine's code on failure.
    int column(const char *sql, QStringList &values, int index = 0)
    {
        sqlite3_stmt *statement = nullptr;
        int code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
        while (code == SQLITE_OK || code == SQLITE_ROW) {
            code = sqlite3_step(statement);
            if (code == SQLITE_ROW) {
                const auto *text =
                    reinterpret_cast<const char *>(sqlite3_column_text(statement, index));
                values << QString::fromUtf8(text ? text : "");
            }
        }
        sqlite3_finalize(statement);
        return code == SQLITE_DONE ? SQLITE_OK : code;
    }
};

// Reading the file named path went wrong.
DbFileStatus readFailure(int code, const Connection &connection, const QString &path)
{
    const DbText file = DbText::path(path);
    switch (code & 0xff) {
    case SQLITE_NOTADB:
        return DbFileStatus::failure(Code::NotOpened, DbMessage::FileWrongPassword, {file});
    case SQLITE_CORRUPT:
        return DbFileStatus::failure(Code::Damaged, DbMessage::FileDamaged, {file});
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return DbFileStatus::failure(Code::Busy, DbMessage::FileBusy, {file});
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        return DbFileStatus::failure(Code::Missing, DbMessage::FileCannotOpen, {file});
    default:
        return DbFileStatus::failure(Code::Damaged, DbMessage::FileUnreadable,
                                     {file, connection.error()});
    }
}

// Writing the copy for target went wrong.
DbFileStatus writeFailure(const QString &target, const DbText &why)
{
    return DbFileStatus::failure(Code::WriteFailed, DbMessage::CopyFailed,
                                 {DbText::path(target), why});
}

} // namespace

DbFileStatus DatabaseCopies::checkSalesFile(const QString &path, const QString &password,
                                            Depth depth)
{
    const QFileInfo info(path);
    const DbText file = DbText::path(path);
    if (!info.isFile())
        return DbFileStatus::failure(Code::Missing, DbMessage::FileMissing, {file});
    // What is plainly no database is said so without asking for a password: the engine
    // would take an empty file for an empty base, and anything else for another password.
    QFile bytes(path);
    if (!bytes.open(QIODevice::ReadOnly))
        return DbFileStatus::failure(Code::Missing, DbMessage::FileUnreadable,
                                     {file, bytes.errorString()});
    const QByteArray head = bytes.read(16);
    if (info.size() == 0 || info.size() % 512 != 0)
        return DbFileStatus::failure(Code::NotSalesBase, DbMessage::FileNotSales, {file});
    if (head == QByteArray("SQLite format 3\0", 16))
        return DbFileStatus::failure(Code::NotSalesBase, DbMessage::FilePlainDatabase, {file});
    bytes.close();

    Connection connection;
    int code = connection.open(path, password, SQLITE_OPEN_READONLY);
    if (code != SQLITE_OK)
        return readFailure(code, connection, path);
    // Exactly the sales schema: the same check as the program's own base at start.
    const SalesSchema::Problem problem = SalesSchema::check(connection.db);
    if (problem.code != 0)
        return readFailure(problem.code, connection, path);
    if (problem.missing)
        return DbFileStatus::failure(Code::NotSalesBase, DbMessage::FileLacksSales, {file});
    if (problem)
        return DbFileStatus::failure(Code::NotSalesBase, DbMessage::NotSalesBase,
                                     {file, problem.what});
    if (depth == Depth::Schema)
        return DbFileStatus::success();
    QStringList problems;
    code = connection.column("PRAGMA quick_check", problems);
    if (code != SQLITE_OK)
        return readFailure(code, connection, path);
    if (problems != QStringList{u"ok"_s})
        return DbFileStatus::failure(Code::Damaged, DbMessage::FileDamagedBecause,
                                     {file, problems.mid(0, 3).join(u"; "_s)});
    return DbFileStatus::success();
}

DbFileStatus DatabaseCopies::copyFile(const QString &sourcePath, const QString &sourcePassword,
                                      const QString &targetPath, const QString &targetPassword)
{
    const QFileInfo target(targetPath);
    const bool rekey = sourcePassword != targetPassword;
    // Read only; opened for writing when the copy takes another key, since the copy is
    // written through it (attached), but nothing of the source is ever changed.
    Connection source;
    int code = source.open(sourcePath, sourcePassword,
                           rekey ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY);
    if (code == SQLITE_OK) {
        QStringList schema;
        code = source.column("SELECT count(*) FROM sqlite_master", schema);
    }
    if (code != SQLITE_OK)
        return readFailure(code, source, sourcePath);

    QTemporaryFile temporary(target.absoluteDir().filePath(target.fileName() + u".XXXXXX"_s));
    if (!temporary.open())
        return writeFailure(targetPath, temporary.errorString());
    QString detail;
    if (rekey) {
        // One pass of the engine writes every table and index under the target's key.
        temporary.close();
        code = source.run("ATTACH ?1 AS rekeyed KEY ?2", {temporary.fileName(), targetPassword});
        if (code == SQLITE_OK) {
            QStringList version;
            source.column("PRAGMA main.user_version", version);
            for (const QString &sql :
                 {u"PRAGMA rekeyed.journal_mode = OFF"_s, u"PRAGMA rekeyed.synchronous = OFF"_s,
                  u"SELECT sqlcipher_export('rekeyed')"_s,
                  u"PRAGMA rekeyed.user_version = %1"_s.arg(
                      version.value(0, u"0"_s).toLongLong())}) {
                if (code == SQLITE_OK)
                    code = source.run(sql.toUtf8().constData());
            }
            detail = source.error();
            source.run("DETACH rekeyed");
        } else {
            detail = source.error();
        }
        if (code != SQLITE_OK) {
            if ((code & 0xff) == SQLITE_CORRUPT || (code & 0xff) == SQLITE_NOTADB ||
                (code & 0xff) == SQLITE_BUSY)
                return readFailure(code, source, sourcePath);
            return writeFailure(targetPath, detail);
        }
        if (!temporary.open() || !FileCopy::sync(temporary, detail))
            return writeFailure(targetPath, detail.isEmpty() ? temporary.errorString() : detail);
    } else {
        // The same key: the file's bytes, read under the engine's shared lock (no writer
        // can change them meanwhile), as one committed state. A file under a write-ahead
        // log goes through the backup interface, which reads the log too.
        QStringList mode;
        source.column("PRAGMA main.journal_mode", mode);
        if (mode.value(0).compare(u"wal"_s, Qt::CaseInsensitive) != 0) {
            source.run("BEGIN");
            QStringList schema;
            code = source.column("SELECT count(*) FROM sqlite_master", schema);
            if (code == SQLITE_OK)
                code = FileCopy::copyMainFile(source.db, temporary, nullptr, 1, detail);
            source.run("COMMIT");
            if (code == SQLITE_OK && !FileCopy::sync(temporary, detail))
                code = SQLITE_IOERR;
            if (code == SQLITE_IOERR && !detail.isEmpty())
                return writeFailure(targetPath, detail);
            if (code != SQLITE_OK)
                return readFailure(code, source, sourcePath);
        } else {
            temporary.close();
            Connection copy;
            code = copy.open(temporary.fileName(), sourcePassword, SQLITE_OPEN_READWRITE);
            if (code != SQLITE_OK)
                return writeFailure(targetPath, copy.error());
            sqlite3_backup *backup = sqlite3_backup_init(copy.db, "main", source.db, "main");
            if (!backup)
                return writeFailure(targetPath, copy.error());
            code = sqlite3_backup_step(backup, -1);
            sqlite3_backup_finish(backup);
            if (code != SQLITE_DONE) {
                // A failure of the source is told as such; anything else is the copy's.
                if ((code & 0xff) == SQLITE_CORRUPT || (code & 0xff) == SQLITE_NOTADB ||
                    (code & 0xff) == SQLITE_BUSY)
                    return readFailure(code, source, sourcePath);
                return writeFailure(targetPath, copy.error());
            }
        }
    }
    temporary.close();
    // Proven by opening it with the target's password before it replaces anything.
    if (const DbFileStatus proof =
            checkSalesFile(temporary.fileName(), targetPassword, Depth::Schema);
        !proof)
        return writeFailure(targetPath, proof.message);
    if (!FileCopy::renameOver(temporary.fileName(), target.absoluteFilePath(), detail))
        return writeFailure(targetPath, detail);
    temporary.setAutoRemove(false);
    return DbFileStatus::success();
}

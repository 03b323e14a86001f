/*
 * Keeps one connection to the sales file, opened only when a method needs it. The database is
 * opened through ensureOpen, which creates the tables in a new file, or checks an existing one and
 * adds any missing indexes, then sets the journal. A read goes read → ensureOpen → run. A change
 * goes through change, which opens a BEGIN IMMEDIATE transaction only at the outermost level, lets
 * nested calls join it, and announces the gathered SalesChanges only after COMMIT succeeds.
 * engineFailure turns engine codes into messages, records the primary code and may mark the
 * connection for reopening, which the next ensureOpen outside a transaction carries out.
 */
#include "SalesDatabase.h"

#include "SalesSchema.h"
#include "SettingsStore.h"
#include "SqlConnection.h"
#include "StoreRows.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <utility>

using namespace Qt::StringLiterals;
using StoreRows::saleFromRow;

namespace {

// Counts how many of the named indexes the file already has; addMissingIndexes compares the result
// with IndexCount.
const char *const CountIndexes =
    "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name IN ('VentesDate', "
    "'VentesProduitDate', 'VentesClient', 'VentesEmail', 'VentesCivilite', 'VentesMonnaieClient', "
    "'VentesVille', 'VentesPays', 'VentesGrille')";
// Must equal the number of names listed in CountIndexes; otherwise a complete file may be rebuilt
// at each opening, or an incomplete one skipped.
constexpr qint64 IndexCount = 9;

} // namespace

QString SalesDatabase::defaultPassword()
{
    return Settings::DatabasePassword.defaultValue;
}

QString SalesDatabase::fileIn(const QString &folder)
{
    return QDir(folder).filePath(QString::fromLatin1(FileName));
}

const QStringList &SalesDatabase::expectedColumns(const QString &table)
{
    // Built once, on the first call, from Sale's column list, so it keeps Sale's order.
    static const QStringList sales = [] {
        QStringList names;
        for (const char *name : Sale::columnNames())
            names << QString::fromLatin1(name);
        return names;
    }();
    static const QStringList products = {u"NProd"_s, u"Nom"_s, u"CouleurLigne"_s, u"Licence"_s,
                                         u"Version"_s};
    static const QStringList types = {u"NTProd"_s, u"Nom"_s};
    if (table == u"Ventes")
        return sales;
    // Any name other than "Ventes" and "Produits" gets the product types' columns.
    return table == u"Produits" ? products : types;
}

// A path that does not exist yet is not a directory, so it is taken as the file's own path.
SalesDatabase::SalesDatabase(const QString &location, const QString &password, Missing missing)
    : m_path(QFileInfo(location).isDir() ? fileIn(location) : location), m_password(password),
      m_missing(missing)
{
}

SalesDatabase::~SalesDatabase()
{
    close();
}

void SalesDatabase::close()
{
    // The flag is cleared before applyJournal so that it takes the ordinary branch: the
    // write-ahead log is folded into the file before the connection goes.
    if (m_connection && m_bulkWrites) {
        m_bulkWrites = false;
        applyJournal(*m_connection);
    }
    m_bulkWrites = false;
    m_connection.reset();
    // Cleared because the next ensureOpen opens a fresh connection anyway.
    m_reopenNeeded = false;
}

DbStatus SalesDatabase::setBulkWrites(bool on)
{
    if (on == m_bulkWrites)
        return DbStatus::success();
    if (!on) {
        // Every change is committed already: a log that cannot be folded in now is folded
        // in at the next opening.
        m_bulkWrites = false;
        // Bulk writes are only on with an open connection, since close clears the flag whenever
        // the connection goes.
        applyJournal(*m_connection);
        return DbStatus::success();
    }
    if (DbStatus open = ensureOpen(); !open)
        return open;
    m_bulkWrites = true;
    // With the flag set, applyJournal switches the file to the write-ahead log with NORMAL
    // syncing.
    if (const int code = applyJournal(*m_connection); code != SQLITE_OK) {
        m_bulkWrites = false;
        // Another program writing meanwhile keeps the log as it is: the writes go on at
        // the usual pace, each forced to the disk.
        if ((code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED) {
            // The flag is already false again, so this call puts back FULL syncing and the
            // ordinary journal.
            applyJournal(*m_connection);
            return DbStatus::success();
        }
        return engineFailure(code, *m_connection);
    }
    return DbStatus::success();
}

int SalesDatabase::applyJournal(SqlConnection &connection)
{
    // Leaving the log forces it to the disk, copies it into the file and removes it. While
    // another program uses the file the log stays, forced to the disk, until the next
    // opening: the changes are kept either way.
    if (m_bulkWrites) {
        // The synchronous setting is only tried once the journal mode was accepted; the first
        // failing code is returned.
        const int code = connection.exec("PRAGMA journal_mode = WAL");
        return code != SQLITE_OK ? code : connection.exec("PRAGMA synchronous = NORMAL");
    }
    bool logged = false;
    {
        SqlStatement mode(connection.handle(), "PRAGMA journal_mode");
        logged = mode.prepareCode() == SQLITE_OK && mode.step() == SQLITE_ROW &&
                 mode.text(0).compare(u"wal", Qt::CaseInsensitive) == 0;
    }
    // Only this code is returned; a failed checkpoint or mode change is left for the next opening
    // to retry.
    const int code = connection.exec("PRAGMA synchronous = FULL");
    if (logged) {
        connection.exec("PRAGMA wal_checkpoint(FULL)");
        connection.exec("PRAGMA journal_mode = DELETE");
    }
    return code;
}

bool SalesDatabase::isOpen() const
{
    // A connection marked for reopening counts as closed.
    return m_connection != nullptr && !m_reopenNeeded;
}

void SalesDatabase::setBusyTimeout(int milliseconds)
{
    m_busyTimeout = milliseconds;
    if (m_connection)
        m_connection->setBusyTimeout(milliseconds);
}

DbStatus SalesDatabase::OpenSalesDatabase()
{
    return ensureOpen();
}

SalesDatabase::OpenOutcome SalesDatabase::openWithFirstOf(const QStringList &passwords)
{
    OpenOutcome outcome;
    for (qsizetype i = 0; i < passwords.size(); ++i) {
        // Skips a repeated password: with {"a", "b", "a"} the third entry finds its first copy at
        // index 0 and is not tried again.
        if (i > 0 && passwords.indexOf(passwords[i]) < i)
            continue; // tried already
        // Each try starts from a closed base and a cleared failure code, so m_lastFailure belongs
        // to this password only.
        close();
        m_password = passwords[i];
        m_lastFailure = 0;
        outcome.status = ensureOpen();
        if (outcome.status) {
            outcome.used = i;
            return outcome;
        }
        // Only a key that does not fit is worth another try.
        if (m_lastFailure != SQLITE_NOTADB)
            break;
    }
    // An empty list opens with the password already set.
    if (passwords.isEmpty())
        outcome.status = ensureOpen();
    else
        m_password = passwords.first(); // the next operation fails as this one did
    // Set only when the last try failed on a key that does not fit, not on a busy or missing file.
    outcome.wrongPassword = !outcome.status && m_lastFailure == SQLITE_NOTADB;
    return outcome;
}

DbStatus SalesDatabase::ensureOpen()
{
    // Inside a transaction the connection stays: reopening would drop the work done so far,
    // and the failure that asked for it ends the transaction anyway.
    if (m_connection && (!m_reopenNeeded || m_transactionDepth > 0))
        return DbStatus::success();
    close();

    // Checked before opening, because opening a missing file creates it.
    const bool missing = !QFileInfo::exists(m_path);
    if (missing && m_missing == Missing::Fail)
        return DbStatus::failure(DbMessage::BaseMissing, {DbText::path(m_path)});

    int code = SQLITE_OK;
    QString detail;
    std::unique_ptr<SqlConnection> connection =
        SqlConnection::open(m_path, m_password, missing, code, detail);
    if (!connection)
        return engineFailure(code, detail);
    connection->setBusyTimeout(m_busyTimeout);

    const DbStatus tables = checkOrCreateTables(*connection);
    if (!tables) {
        connection.reset();
        if (missing)
            QFile::remove(m_path); // leave no half-made file behind
        // engineFailure may have set the mark, but there is no connection left to reopen.
        m_reopenNeeded = false;
        return tables;
    }
    // m_bulkWrites is false after close, so a file left in the write-ahead form gets the ordinary
    // journal back; the result is ignored.
    applyJournal(*connection);
    m_connection = std::move(connection);
    return DbStatus::success();
}

DbStatus SalesDatabase::checkOrCreateTables(SqlConnection &connection)
{
    // The first read checks the key: a wrong password or a file of another kind fails here.
    const SalesSchema::Problem problem = SalesSchema::check(connection.handle());
    // A nonzero code is the engine's own failure (for example a wrong key) and gets the engine's
    // message.
    if (problem.code != 0)
        return engineFailure(problem.code, connection);
    if (problem.missing) {
        // A new file, or one whose making was cut short: give it the empty tables.
        if (connection.exec("BEGIN IMMEDIATE") != SQLITE_OK)
            return engineFailure(sqlite3_errcode(connection.handle()), connection);
        int code = connection.exec(SalesSchema::createTables());
        if (code == SQLITE_OK)
            code = connection.exec(SalesSchema::createIndexes());
        if (code == SQLITE_OK)
            code = connection.exec("COMMIT");
        if (code != SQLITE_OK) {
            const DbStatus failure = engineFailure(code, connection);
            connection.exec("ROLLBACK");
            return failure;
        }
        return DbStatus::success();
    }
    // The file opened but its tables differ from the expected ones; problem.what says how.
    if (problem)
        return DbStatus::failure(DbMessage::NotSalesBase, {DbText::path(m_path), problem.what});
    addMissingIndexes(connection);
    return DbStatus::success();
}

void SalesDatabase::addMissingIndexes(SqlConnection &connection)
{
    {
        SqlStatement count(connection.handle(), CountIndexes);
        // A count that cannot be read is treated like a complete set: nothing is built.
        if (count.prepareCode() != SQLITE_OK || count.step() != SQLITE_ROW ||
            count.integer(0) == IndexCount)
            return;
    }
    // Built once, in one transaction. A file that cannot be written now (read-only, held
    // by another program, disk full) is still read as it is, only more slowly.
    if (connection.exec("BEGIN IMMEDIATE") != SQLITE_OK)
        return;
    if (connection.exec(SalesSchema::createIndexes()) != SQLITE_OK ||
        connection.exec("COMMIT") != SQLITE_OK)
        connection.exec("ROLLBACK");
}

DbStatus SalesDatabase::engineFailure(int code, const SqlConnection &connection)
{
    return engineFailure(code, connection.lastError());
}

DbStatus SalesDatabase::engineFailure(int code, const QString &detail)
{
    const DbText file = DbText::path(m_path);
    DbText message;
    bool fileProblem = true;
    // Extended codes are reduced to their primary code, so every variant of busy, I/O error and so
    // on takes the same case.
    switch (code & 0xff) {
    case SQLITE_NOTADB:
        message = DbText(DbMessage::BaseWrongPassword, {file});
        break;
    case SQLITE_CORRUPT:
        message = DbText(DbMessage::BaseDamaged, {file});
        break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        message = DbText(DbMessage::BaseBusy, {file});
        // A busy or locked file is another program's doing, so the connection stays as it is.
        fileProblem = false;
        break;
    case SQLITE_READONLY:
        message = DbText(DbMessage::BaseReadOnly, {file});
        break;
    case SQLITE_CANTOPEN:
        message = DbText(DbMessage::BaseCannotOpen, {file});
        break;
    case SQLITE_PERM:
    case SQLITE_AUTH:
        message = DbText(DbMessage::BaseAccessDenied, {file});
        break;
    case SQLITE_FULL:
        message = DbText(DbMessage::DiskFull, {file});
        break;
    case SQLITE_IOERR:
        message = DbText(DbMessage::BaseReadWriteError, {file, detail});
        break;
    default:
        message = DbText(DbMessage::BaseError, {file, detail});
        // A constraint or type mismatch comes from the data written, not from the file, so it does
        // not ask for reopening either.
        fileProblem = (code & 0xff) != SQLITE_CONSTRAINT && (code & 0xff) != SQLITE_MISMATCH;
        break;
    }
    if (fileProblem)
        m_reopenNeeded = true;
    m_lastFailure = code & 0xff;
    return DbStatus::failure(std::move(message));
}

DbStatus SalesDatabase::run(const char *sql, std::initializer_list<SqlValue> parameters,
                            const RowReader &onRow)
{
    // Needs an open connection: callers go through read or change, which call ensureOpen first.
    SqlStatement statement(m_connection->handle(), sql);
    if (statement.prepareCode() != SQLITE_OK)
        return engineFailure(statement.prepareCode(), *m_connection);
    int index = 1;
    for (const SqlValue &value : parameters)
        statement.bind(index++, value);
    int code;
    while ((code = statement.step()) == SQLITE_ROW) {
        // An empty onRow still steps through every row, as a write statement needs.
        if (onRow)
            onRow(statement);
    }
    // Any final code other than SQLITE_DONE, including an error met after some rows, is a failure.
    if (code != SQLITE_DONE)
        return engineFailure(code, *m_connection);
    return DbStatus::success();
}

DbStatus SalesDatabase::read(const char *sql, std::initializer_list<SqlValue> parameters,
                             const RowReader &onRow)
{
    if (DbStatus open = ensureOpen(); !open)
        return open;
    return run(sql, parameters, onRow);
}

DbStatus SalesDatabase::inTransaction(const std::function<DbStatus()> &work)
{
    return change(work, {});
}

DbStatus SalesDatabase::change(const std::function<DbStatus()> &work, SalesChanges what)
{
    // A nested call adds what it changed and runs without its own transaction; the outermost call
    // then commits or rolls back everything.
    if (m_transactionDepth > 0) {
        m_uncommittedChanges |= what;
        return work(); // the outer transaction keeps or drops it with the rest
    }
    if (DbStatus open = ensureOpen(); !open)
        return open;
    // IMMEDIATE takes the write lock at once, so a file held by another program fails here, before
    // any work is done.
    if (const int code = m_connection->exec("BEGIN IMMEDIATE"); code != SQLITE_OK)
        return engineFailure(code, *m_connection);
    ++m_transactionDepth;
    m_uncommittedChanges = what;
    DbStatus status = work();
    // The depth drops before COMMIT, so a failure while committing is handled as outside a
    // transaction.
    --m_transactionDepth;
    if (status) {
        if (const int code = m_connection->exec("COMMIT"); code != SQLITE_OK)
            status = engineFailure(code, *m_connection);
    }
    // Cleared whatever the outcome, so the next transaction starts from no changes.
    const SalesChanges committed = std::exchange(m_uncommittedChanges, {});
    if (!status) {
        m_connection->exec("ROLLBACK");
        return status;
    }
    // Announced only after a successful commit and only when something was named, so inTransaction
    // with nothing inside stays silent.
    if (committed)
        m_changes.announce(committed);
    return status;
}

DbResult<qint64> SalesDatabase::nextNumber(const char *sql)
{
    std::optional<qint64> maximum;
    const DbStatus status =
        read(sql, {}, [&](const SqlStatement &row) { maximum = row.optionalInteger(0); });
    if (!status)
        return DbResult<qint64>::failure(status);
    // The statement is expected to give the highest key in column 0; NULL on an empty table gives
    // 1, and a highest key of 41 gives 42.
    return DbResult<qint64>::success(maximum ? *maximum + 1 : 1);
}

DbResult<std::optional<Sale>> SalesDatabase::firstSale(const char *sql,
                                                       std::initializer_list<SqlValue> parameters)
{
    std::optional<Sale> sale;
    const DbStatus status = read(sql, parameters, [&](const SqlStatement &row) {
        // Later rows are still stepped through but ignored, so the order in sql decides which one
        // is kept.
        if (!sale)
            sale = saleFromRow(row);
    });
    if (!status)
        return DbResult<std::optional<Sale>>::failure(status);
    return DbResult<std::optional<Sale>>::success(std::move(sale));
}

DbResult<QList<Sale>> SalesDatabase::salesOf(const char *sql,
                                             std::initializer_list<SqlValue> parameters)
{
    QList<Sale> found;
    const DbStatus status =
        read(sql, parameters, [&](const SqlStatement &row) { found << saleFromRow(row); });
    if (!status)
        return DbResult<QList<Sale>>::failure(status);
    return DbResult<QList<Sale>>::success(std::move(found));
}

void SalesDatabase::announce(SalesChanges what)
{
    m_changes.announce(what);
}

SalesDatabase::ReaderFactory SalesDatabase::readers() const
{
    ReaderFactory factory;
    // Only the settings are copied, never the connection, so the copy can open its own connection
    // on another thread.
    factory.m_path = m_path;
    factory.m_password = m_password;
    factory.m_busyTimeout = m_busyTimeout;
    return factory;
}

std::unique_ptr<SalesDatabase> SalesDatabase::ReaderFactory::operator()() const
{
    // Missing::Fail keeps a reader from ever creating the file.
    auto reader = std::make_unique<SalesDatabase>(m_path, m_password, Missing::Fail);
    reader->setBusyTimeout(m_busyTimeout);
    return reader;
}

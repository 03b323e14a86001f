#include "SalesDatabase.h"

#include "ProperCase.h"
#include "SalesSchema.h"
#include "SettingsStore.h"
#include "SqlConnection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryFile>

#define SQLITE_HAS_CODEC 1 // sqlite3_rekey
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

const char *const CountIndexes =
    "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name IN ('VentesDate', "
    "'VentesProduitDate', 'VentesClient', 'VentesEmail', 'VentesCivilite', 'VentesMonnaieClient', "
    "'VentesVille', 'VentesPays')";
constexpr qint64 IndexCount = 8;

// "NumVente, ReferenceVente, ..." and "?1, ?2, ..." for the 45 columns of a sale.
const QByteArray &saleColumnList()
{
    static const QByteArray list = [] {
        QByteArray text;
        for (const char *name : Sale::columnNames())
            text += (text.isEmpty() ? "" : ", ") + QByteArray(name);
        return text;
    }();
    return list;
}

const QByteArray &selectSalesFrom()
{
    static const QByteArray sql = "SELECT " + saleColumnList() + " FROM Ventes ";
    return sql;
}

QByteArray selectSales(const char *rest)
{
    return selectSalesFrom() + rest;
}

const QByteArray &insertSaleSql()
{
    static const QByteArray sql = []() -> QByteArray {
        QByteArray values;
        for (int i = 1; i <= Sale::ColumnCount; ++i)
            values += (i == 1 ? "?" : ", ?") + QByteArray::number(i);
        return "INSERT INTO Ventes (" + saleColumnList() + ") VALUES (" + values + ")";
    }();
    return sql;
}

const QByteArray &updateSaleSql()
{
    static const QByteArray sql = []() -> QByteArray {
        QByteArray sets;
        for (int i = 1; i < Sale::ColumnCount; ++i)
            sets += (i == 1 ? "" : ", ") + QByteArray(Sale::columnNames()[i]) + " = ?" +
                    QByteArray::number(i + 1);
        return "UPDATE Ventes SET " + sets + " WHERE NumVente = ?1";
    }();
    return sql;
}

Sale saleFromRow(const SqlStatement &row)
{
    Sale sale;
    for (int c = 0; c < Sale::ColumnCount; ++c)
        sale.fields[c] = row.text(c);
    return sale;
}

Product productFromRow(const SqlStatement &row)
{
    return {row.integer(0), row.text(1), row.optionalInteger(2), row.text(3), row.text(4)};
}

// The bounds of a month (0..11) or of the whole year (12), compared as "yyyymmdd" texts:
// day 00 and day 32 lie just outside every month.
std::pair<QString, QString> periodBounds(const QString &year, int month)
{
    if (month >= 0 && month <= 11) {
        const QString mm = u"%1"_s.arg(month + 1, 2, 10, QChar(u'0'));
        return {year + mm + u"00", year + mm + u"32"};
    }
    return {year + u"0000", year + u"1232"};
}

// One shared text per distinct value of a column whose values repeat over thousands of
// rows (dates, names, currencies, products): sharing them saves a conversion and an
// allocation per cell, and the memory of every copy. Columns of mostly distinct values
// (references, e-mails, addresses) are cheaper converted each time.
class TextPool
{
public:
    QString text(const SqlStatement &row, int column)
    {
        const std::string_view bytes = row.utf8(column);
        if (bytes.data() == nullptr)
            return {};
        if (m_last && bytes == m_last->first) // rows in date order repeat the previous value
            return m_last->second;
        auto known = m_texts.find(bytes);
        if (known == m_texts.end()) {
            QString text =
                bytes.empty() ? u""_s : QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
            if (m_texts.size() >= MaximumSize)
                return text;
            known = m_texts.emplace(std::string(bytes), std::move(text)).first;
        }
        m_last = &*known;
        return known->second;
    }

private:
    static constexpr std::size_t MaximumSize = 4096; // bounds the memory of an unexpected column
    struct Hash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view bytes) const
        {
            return std::hash<std::string_view>{}(bytes);
        }
    };
    std::unordered_map<std::string, QString, Hash, std::equal_to<>> m_texts;
    const std::pair<const std::string, QString> *m_last = nullptr;
};

QString quotedPath(const QString &path)
{
    return u"« "_s + QDir::toNativeSeparators(path) + u" »"_s;
}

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
    return table == u"Produits" ? products : types;
}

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
    if (m_connection && m_bulkWrites) {
        m_bulkWrites = false;
        applyJournal(*m_connection);
    }
    m_bulkWrites = false;
    m_connection.reset();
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
        applyJournal(*m_connection);
        return DbStatus::success();
    }
    if (DbStatus open = ensureOpen(); !open)
        return open;
    m_bulkWrites = true;
    if (const int code = applyJournal(*m_connection); code != SQLITE_OK) {
        m_bulkWrites = false;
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
        const int code = connection.exec("PRAGMA journal_mode = WAL");
        return code != SQLITE_OK ? code : connection.exec("PRAGMA synchronous = NORMAL");
    }
    bool logged = false;
    {
        SqlStatement mode(connection.handle(), "PRAGMA journal_mode");
        logged = mode.prepareCode() == SQLITE_OK && mode.step() == SQLITE_ROW &&
                 mode.text(0).compare(u"wal", Qt::CaseInsensitive) == 0;
    }
    const int code = connection.exec("PRAGMA synchronous = FULL");
    if (logged) {
        connection.exec("PRAGMA wal_checkpoint(FULL)");
        connection.exec("PRAGMA journal_mode = DELETE");
    }
    return code;
}

bool SalesDatabase::isOpen() const
{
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
        if (i > 0 && passwords.indexOf(passwords[i]) < i)
            continue; // tried already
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
    if (passwords.isEmpty())
        outcome.status = ensureOpen();
    else
        m_password = passwords.first(); // the next operation fails as this one did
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

    const bool missing = !QFileInfo::exists(m_path);
    if (missing && m_missing == Missing::Fail)
        return DbStatus::failure(u"La base de ventes %1 n'existe pas."_s.arg(quotedPath(m_path)));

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
        m_reopenNeeded = false;
        return tables;
    }
    applyJournal(*connection);
    m_connection = std::move(connection);
    return DbStatus::success();
}

DbStatus SalesDatabase::checkOrCreateTables(SqlConnection &connection)
{
    // The first read checks the key: a wrong password or a file of another kind fails here.
    const SalesSchema::Problem problem = SalesSchema::check(connection.handle());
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
    if (problem)
        return DbStatus::failure(u"Le fichier %1 n'est pas une base de ventes : %2"_s.arg(
            quotedPath(m_path), problem.what));
    addMissingIndexes(connection);
    return DbStatus::success();
}

void SalesDatabase::addMissingIndexes(SqlConnection &connection)
{
    {
        SqlStatement count(connection.handle(), CountIndexes);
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
    const QString file = quotedPath(m_path);
    QString message;
    bool fileProblem = true;
    switch (code & 0xff) {
    case SQLITE_NOTADB:
        message =
            u"Impossible de lire la base de ventes %1 : le mot de passe de la base est incorrect, "
            u"ou ce fichier n'est pas une base de ventes."_s.arg(file);
        break;
    case SQLITE_CORRUPT:
        message = u"La base de ventes %1 est endommagée."_s.arg(file);
        break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        message =
            u"La base de ventes %1 est utilisée par un autre programme. Réessayez dans un instant."_s
                .arg(file);
        fileProblem = false;
        break;
    case SQLITE_READONLY:
        message = u"La base de ventes %1 est en lecture seule : rien n'a été modifié."_s.arg(file);
        break;
    case SQLITE_CANTOPEN:
        message =
            u"Impossible d'ouvrir ou de modifier la base de ventes %1 : le fichier ou son dossier "
            u"est absent ou en lecture seule."_s.arg(file);
        break;
    case SQLITE_PERM:
    case SQLITE_AUTH:
        message = u"Accès refusé à la base de ventes %1."_s.arg(file);
        break;
    case SQLITE_FULL:
        message = u"Le disque est plein : la base de ventes %1 n'a pas été modifiée."_s.arg(file);
        break;
    case SQLITE_IOERR:
        message =
            u"Erreur de lecture ou d'écriture de la base de ventes %1 (%2)."_s.arg(file, detail);
        break;
    default:
        message = u"Erreur de la base de ventes %1 : %2"_s.arg(file, detail);
        fileProblem = (code & 0xff) != SQLITE_CONSTRAINT && (code & 0xff) != SQLITE_MISMATCH;
        break;
    }
    if (fileProblem)
        m_reopenNeeded = true;
    m_lastFailure = code & 0xff;
    return DbStatus::failure(message);
}

DbStatus SalesDatabase::run(const char *sql, std::initializer_list<SqlValue> parameters,
                            const RowReader &onRow)
{
    SqlStatement statement(m_connection->handle(), sql);
    if (statement.prepareCode() != SQLITE_OK)
        return engineFailure(statement.prepareCode(), *m_connection);
    int index = 1;
    for (const SqlValue &value : parameters)
        statement.bind(index++, value);
    int code;
    while ((code = statement.step()) == SQLITE_ROW) {
        if (onRow)
            onRow(statement);
    }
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
    if (m_transactionDepth > 0) {
        m_uncommittedChanges |= what;
        return work(); // the outer transaction keeps or drops it with the rest
    }
    if (DbStatus open = ensureOpen(); !open)
        return open;
    if (const int code = m_connection->exec("BEGIN IMMEDIATE"); code != SQLITE_OK)
        return engineFailure(code, *m_connection);
    ++m_transactionDepth;
    m_uncommittedChanges = what;
    DbStatus status = work();
    --m_transactionDepth;
    if (status) {
        if (const int code = m_connection->exec("COMMIT"); code != SQLITE_OK)
            status = engineFailure(code, *m_connection);
    }
    const SalesChanges committed = std::exchange(m_uncommittedChanges, {});
    if (!status) {
        m_connection->exec("ROLLBACK");
        return status;
    }
    if (committed)
        m_changes.announce(committed);
    return status;
}

DbStatus SalesDatabase::backupTo(const QString &targetPath)
{
    if (DbStatus open = ensureOpen(); !open)
        return open;
    const QFileInfo target(targetPath);
    if (target.exists() && target.canonicalFilePath() == QFileInfo(m_path).canonicalFilePath())
        return DbStatus::failure(
            u"La copie de la base de ventes ne peut pas remplacer la base elle-même."_s);

    // Written beside the target, then renamed over it: the target is never half-written.
    QTemporaryFile temporary(target.absoluteDir().filePath(target.fileName() + u".XXXXXX"_s));
    if (!temporary.open())
        return DbStatus::failure(u"Impossible d'écrire la copie de la base de ventes %1 : %2"_s.arg(
            quotedPath(targetPath), temporary.errorString()));
    temporary.close();

    int code = SQLITE_OK;
    QString detail;
    {
        // While this connection holds the write lock (a change under way, a replacement
        // waiting for its safety copy), the engine copies from no connection that is
        // writing: the copy reads through a connection of its own, which sees the base as
        // it was committed last, and which no other program can change meanwhile.
        std::unique_ptr<SqlConnection> reader;
        if (m_transactionDepth > 0 || m_writeLocked) {
            reader = SqlConnection::open(m_path, m_password, false, code, detail);
            // Under a replacement's lock nothing is worth waiting for (see below).
            if (reader)
                reader->setBusyTimeout(m_writeLocked ? 0 : m_busyTimeout);
        }
        std::unique_ptr<SqlConnection> copy =
            code != SQLITE_OK
                ? nullptr
                : SqlConnection::open(temporary.fileName(), m_password, false, code, detail);
        if (copy) {
            SqlConnection &source = reader ? *reader : *m_connection;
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
    const QFileInfo log(m_path + u"-wal"_s);
    if ((code & 0xff) == SQLITE_BUSY && m_writeLocked && (!log.exists() || log.size() == 0)) {
        QFile::remove(temporary.fileName());
        code = QFile::copy(m_path, temporary.fileName()) ? SQLITE_OK : SQLITE_CANTOPEN;
    }
    if (code != SQLITE_OK) {
        const DbStatus failure = engineFailure(code, detail);
        m_reopenNeeded = false; // the copy failed, not our file
        return DbStatus::failure(
            u"La copie vers %1 a échoué. %2"_s.arg(quotedPath(targetPath), failure.message));
    }
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(temporary.fileName()).toStdString(),
                            QFile::encodeName(target.absoluteFilePath()).toStdString(), error);
    if (error)
        return DbStatus::failure(u"La copie vers %1 a échoué : %2"_s.arg(
            quotedPath(targetPath), QString::fromLocal8Bit(error.message().c_str())));
    temporary.setAutoRemove(false);
    return DbStatus::success();
}

DbStatus SalesDatabase::replaceFrom(const QString &sourcePath,
                                    const std::function<DbStatus()> &whileLocked)
{
    if (m_transactionDepth > 0)
        return DbStatus::failure(
            u"La base de ventes ne peut pas être remplacée pendant une modification."_s);
    if (DbStatus open = ensureOpen(); !open)
        return open;
    setBulkWrites(false);

    sqlite3 *source = nullptr;
    int code = sqlite3_open_v2(QFile::encodeName(sourcePath).constData(), &source,
                               SQLITE_OPEN_READONLY, nullptr);
    if (code == SQLITE_OK) {
        const QByteArray key = m_password.toUtf8();
        code = sqlite3_key(source, key.constData(), int(key.size()));
    }
    QString detail = source ? QString::fromUtf8(sqlite3_errmsg(source)) : QString();
    DbStatus before;
    if (code == SQLITE_OK) {
        sqlite3_backup *backup =
            sqlite3_backup_init(m_connection->handle(), "main", source, "main");
        if (!backup) {
            code = sqlite3_errcode(m_connection->handle());
            detail = m_connection->lastError();
        } else {
            // A first step of no page takes the base's write lock (after the busy timeout
            // lets another program's change end) and keeps it to the end: what runs before
            // the copy sees the base exactly as it is replaced.
            code = sqlite3_backup_step(backup, 0);
            if (code == SQLITE_OK && whileLocked) {
                m_writeLocked = true;
                before = whileLocked();
                m_writeLocked = false;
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
        const DbStatus failure = engineFailure(code, detail);
        return DbStatus::failure(
            u"La base de ventes n'a pas été remplacée. %1"_s.arg(failure.message));
    }
    // Opened again as at start: the schema checked, the indexes it lacks added.
    close();
    const DbStatus reopened = ensureOpen();
    m_changes.announce(SalesChange::WholeBase);
    return reopened;
}

DbStatus SalesDatabase::checkIntegrity()
{
    QStringList problems;
    const DbStatus status = read("PRAGMA integrity_check", {},
                                 [&](const SqlStatement &row) { problems << row.text(0); });
    if (!status)
        return status;
    if (problems == QStringList{u"ok"_s})
        return DbStatus::success();
    m_reopenNeeded = true;
    return DbStatus::failure(u"La base de ventes %1 est endommagée : %2"_s.arg(
        quotedPath(m_path), problems.mid(0, 5).join(u"; ")));
}

DbStatus SalesDatabase::changePassword(const QString &newPassword)
{
    if (m_transactionDepth > 0)
        return DbStatus::failure(
            u"Le mot de passe de la base ne peut pas changer pendant une modification."_s);
    if (DbStatus open = ensureOpen(); !open)
        return open;
    setBulkWrites(false); // the engine changes the key of an ordinary file only
    // The file is ours alone for the change: no other program reads a page half-changed,
    // and the engine's commit cannot be refused.
    if (const int code = m_connection->exec("BEGIN EXCLUSIVE"); code != SQLITE_OK)
        return engineFailure(code, *m_connection);
    // The engine rewrites every page under the new key in one transaction. Its result
    // says nothing (it succeeds even when the commit did not happen), and the connection's
    // keys are not to be trusted afterwards: the file is opened again, and the password
    // that opens it tells whether the change went through.
    const QByteArray key = newPassword.toUtf8();
    sqlite3_rekey(m_connection->handle(), key.constData(), int(key.size()));
    m_connection->exec("COMMIT");
    close();
    const QString oldPassword = m_password;
    m_password = newPassword;
    if (ensureOpen())
        return DbStatus::success();
    close();
    m_password = oldPassword;
    const DbStatus reopened = ensureOpen();
    return DbStatus::failure(
        u"Le mot de passe de la base de ventes %1 n'a pas pu être changé. %2"_s.arg(
            quotedPath(m_path),
            reopened ? u"L'ancien mot de passe reste en vigueur."_s : reopened.message));
}

DbResult<qint64> SalesDatabase::nextNumber(const char *sql)
{
    std::optional<qint64> maximum;
    const DbStatus status =
        read(sql, {}, [&](const SqlStatement &row) { maximum = row.optionalInteger(0); });
    if (!status)
        return DbResult<qint64>::failure(status);
    return DbResult<qint64>::success(maximum ? *maximum + 1 : 1);
}

DbResult<qint64> SalesDatabase::nextSaleNumber()
{
    return nextNumber("SELECT max(NumVente) FROM Ventes");
}

DbResult<qint64> SalesDatabase::nextProductNumber()
{
    return nextNumber("SELECT max(NProd) FROM Produits");
}

DbResult<qint64> SalesDatabase::nextTypeNumber()
{
    return nextNumber("SELECT max(NTProd) FROM TypeProduit");
}

namespace {
// Adds a value to a list of distinct values without the blank ones; values differing only
// in letter case or in surrounding blanks are one entry, as the list shows them trimmed.
void keepDistinct(const QString &stored, QStringList &values, QSet<QString> &seen)
{
    const QString value = stored.trimmed();
    if (!value.isEmpty() && !seen.contains(value.toCaseFolded())) {
        seen.insert(value.toCaseFolded());
        values << value;
    }
}

DbResult<QStringList> distinctTexts(
    const std::function<DbStatus(const std::function<void(const SqlStatement &)> &)> &query)
{
    QStringList values;
    QSet<QString> seen;
    const DbStatus status =
        query([&](const SqlStatement &row) { keepDistinct(row.text(0), values, seen); });
    if (!status)
        return DbResult<QStringList>::failure(status);
    return DbResult<QStringList>::success(values);
}

// The engine's NOCASE order: bytes compared with only A-Z folded to a-z.
bool lessNoCase(const QByteArray &a, const QByteArray &b)
{
    const auto fold = [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : int(byte);
    };
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [&](char x, char y) { return fold(x) < fold(y); });
}
} // namespace

DbResult<QStringList> SalesDatabase::FillDistinctList(DistinctColumn column)
{
    // Each statement walks the column's index from one distinct value to the next with a
    // seek, so the cost follows the number of distinct values (a few hundred cities), not
    // the number of sales.
    const char *sql = nullptr;
    switch (column) {
    case DistinctColumn::Titles:
        sql = "WITH RECURSIVE d(v) AS (SELECT (SELECT min(CiviliteClient) FROM Ventes) UNION ALL "
              "SELECT (SELECT CiviliteClient FROM Ventes WHERE CiviliteClient > d.v ORDER BY "
              "CiviliteClient "
              "LIMIT 1) FROM d WHERE d.v IS NOT NULL) SELECT v FROM d WHERE v IS NOT NULL";
        break;
    case DistinctColumn::CustomerCurrencies:
        sql = "WITH RECURSIVE d(v) AS (SELECT (SELECT min(MonnaieClient) FROM Ventes) UNION ALL "
              "SELECT (SELECT MonnaieClient FROM Ventes WHERE MonnaieClient > d.v ORDER BY "
              "MonnaieClient "
              "LIMIT 1) FROM d WHERE d.v IS NOT NULL) SELECT v FROM d WHERE v IS NOT NULL";
        break;
    case DistinctColumn::Cities:
        sql = "WITH RECURSIVE d(v) AS (SELECT (SELECT min(Ville) FROM Ventes) UNION ALL "
              "SELECT (SELECT Ville FROM Ventes WHERE Ville > d.v ORDER BY Ville "
              "LIMIT 1) FROM d WHERE d.v IS NOT NULL) SELECT v FROM d WHERE v IS NOT NULL";
        break;
    case DistinctColumn::Countries:
        sql = "WITH RECURSIVE d(v) AS (SELECT (SELECT min(Pays) FROM Ventes) UNION ALL "
              "SELECT (SELECT Pays FROM Ventes WHERE Pays > d.v ORDER BY Pays "
              "LIMIT 1) FROM d WHERE d.v IS NOT NULL) SELECT v FROM d WHERE v IS NOT NULL";
        break;
    }
    // The values come in byte order; the list is in the engine's NOCASE order, values
    // equal but for case staying in byte order.
    QList<QByteArray> stored;
    const DbStatus status = read(sql, {}, [&](const SqlStatement &row) {
        const std::string_view bytes = row.utf8(0);
        stored << QByteArray(bytes.data(), qsizetype(bytes.size()));
    });
    if (!status)
        return DbResult<QStringList>::failure(status);
    std::stable_sort(stored.begin(), stored.end(), lessNoCase);
    QStringList values;
    QSet<QString> seen;
    for (const QByteArray &bytes : stored)
        keepDistinct(QString::fromUtf8(bytes), values, seen);
    return DbResult<QStringList>::success(values);
}

DbResult<QStringList> SalesDatabase::FillProductValueList(ProductValue which)
{
    const char *sql = which == ProductValue::Version
                          ? "SELECT DISTINCT Version FROM Produits ORDER BY 1 COLLATE NOCASE"
                          : "SELECT DISTINCT Licence FROM Produits ORDER BY 1 COLLATE NOCASE";
    return distinctTexts([&](const RowReader &onRow) { return read(sql, {}, onRow); });
}

DbResult<QString> SalesDatabase::ReadSaleFile(qint64 saleNumber, SaleFile which)
{
    const char *sql = which == SaleFile::Document
                          ? "SELECT Document FROM Ventes WHERE NumVente = ?1"
                          : "SELECT Licence FROM Ventes WHERE NumVente = ?1";
    QString path;
    const DbStatus status =
        read(sql, {saleNumber}, [&](const SqlStatement &row) { path = row.text(0).trimmed(); });
    if (!status)
        return DbResult<QString>::failure(status);
    return DbResult<QString>::success(path.isEmpty() ? QString() : path);
}

DbResult<QStringList> SalesDatabase::FillYearList(int currentYear)
{
    // Walks the date index one year at a time: each step seeks the first date past the year
    // just found, so the cost grows with the number of years, not of sales. The walk stays
    // inside the engine, on the stored bytes: a date that is not valid UTF-8 would not come
    // back the same through a QString. Each step moves strictly past the date it found, so
    // the walk ends whatever the file holds. Only texts are dates, as for the grid's filter.
    static const char *sql = R"(
WITH RECURSIVE walk(date) AS (
  SELECT (SELECT min(DateAchat) FROM Ventes WHERE DateAchat >= '' AND DateAchat < x'')
  UNION ALL
  SELECT (SELECT min(DateAchat) FROM Ventes
          WHERE DateAchat > max(walk.date, CASE WHEN length(walk.date) > 4
                                                THEN substr(walk.date, 1, 4) || char(1114111)
                                                ELSE walk.date END)
            AND DateAchat < x'')
  FROM walk WHERE walk.date IS NOT NULL
)
SELECT date FROM walk WHERE date IS NOT NULL AND length(date) > 4)";
    QStringList years;
    const DbStatus status = read(sql, {}, [&](const SqlStatement &row) {
        const QString year = row.text(0).left(4);
        if (!years.contains(year))
            years << year;
    });
    if (!status)
        return DbResult<QStringList>::failure(status);
    if (years.isEmpty())
        years << QString::number(currentYear);
    return DbResult<QStringList>::success(years);
}

QByteArray SalesDatabase::gridStatement(const SalesFilter &filter)
{
    QByteArray sql =
        R"(SELECT v.NumVente, v.ReferenceVente, t.Nom, v.DateAchat, v.Nom, v.Prenom, v.EmailDuClient,
       v.DesignationProduit, p.Nom,
       coalesce(v.Adresse1, '') || ' ' || coalesce(v.Adresse2, '') || ' ' || coalesce(v.CodePostal, '')
         || ' ' || coalesce(v.Ville, '') || ' ' || coalesce(v.EtatProvince, '') || ' ' || coalesce(v.Pays, ''),
       v.PrixUnitEnDevise, v.NetARecevoir, v.MonnaieVente, p.CouleurLigne
FROM Ventes v
LEFT JOIN TypeProduit t ON t.NTProd = v.TypeProduit
LEFT JOIN Produits p ON p.NProd = trim(v.DesignationProduit)
)";
    const bool oneChannel = filter.channel == 0 || filter.channel == 1;
    const bool oneMonth = filter.month >= 0 && filter.month <= 11;
    if (oneChannel && oneMonth)
        sql += "WHERE v.Partenaire = ?1 AND v.DateAchat > ?2 AND v.DateAchat < ?3\n";
    else if (oneChannel)
        sql += "WHERE v.Partenaire = ?1\n";
    else if (oneMonth)
        sql += "WHERE v.DateAchat > ?2 AND v.DateAchat < ?3\n";
    sql += "ORDER BY v.DateAchat ASC, v.NumVente ASC";
    return sql;
}

DbStatus SalesDatabase::readGridSales(const SalesFilter &filter,
                                      const std::function<void(GridSale &&)> &sink)
{
    const bool oneChannel = filter.channel == 0 || filter.channel == 1;
    const bool oneMonth = filter.month >= 0 && filter.month <= 11;
    const QByteArray sql = gridStatement(filter);

    if (DbStatus open = ensureOpen(); !open)
        return open;
    SqlStatement statement(m_connection->handle(), sql.constData());
    if (statement.prepareCode() != SQLITE_OK)
        return engineFailure(statement.prepareCode(), *m_connection);
    if (oneChannel)
        statement.bind(1, QString::number(filter.channel));
    if (oneMonth) {
        const QString year = filter.year.trimmed().isEmpty()
                                 ? QString::number(QDate::currentDate().year())
                                 : filter.year.trimmed();
        const auto [from, to] = periodBounds(year, filter.month);
        statement.bind(2, from);
        statement.bind(3, to);
    }

    // Few types, many sales: each type's name is put in shape once.
    QHash<QString, QString> typeNames;
    TextPool typePool, datePool, lastNamePool, firstNamePool, productKeyPool, productNamePool,
        currencyPool;
    int code;
    while ((code = statement.step()) == SQLITE_ROW) {
        GridSale sale;
        sale.number = statement.integer(0);
        sale.reference = statement.text(1);
        if (!statement.isNull(2)) {
            const QString stored = typePool.text(statement, 2);
            auto known = typeNames.constFind(stored);
            if (known == typeNames.cend())
                known = typeNames.insert(stored, toProperCase(stored.trimmed()));
            sale.typeName = *known;
        }
        sale.date = datePool.text(statement, 3);
        sale.lastName = lastNamePool.text(statement, 4);
        sale.firstName = firstNamePool.text(statement, 5);
        sale.email = statement.text(6);
        sale.productKey = productKeyPool.text(statement, 7).trimmed();
        sale.productName = productNamePool.text(statement, 8);
        sale.address = statement.text(9);
        sale.grossAmount = statement.text(10);
        sale.netAmount = statement.text(11);
        sale.currency = currencyPool.text(statement, 12);
        sale.productColour = statement.optionalInteger(13);
        sink(std::move(sale));
    }
    if (code != SQLITE_DONE)
        return engineFailure(code, *m_connection);
    return DbStatus::success();
}

DbResult<std::optional<Sale>> SalesDatabase::firstSale(const char *sql,
                                                       std::initializer_list<SqlValue> parameters)
{
    std::optional<Sale> sale;
    const DbStatus status = read(sql, parameters, [&](const SqlStatement &row) {
        if (!sale)
            sale = saleFromRow(row);
    });
    if (!status)
        return DbResult<std::optional<Sale>>::failure(status);
    return DbResult<std::optional<Sale>>::success(std::move(sale));
}

DbResult<QList<Sale>> SalesDatabase::sales(const char *sql,
                                           std::initializer_list<SqlValue> parameters)
{
    QList<Sale> found;
    const DbStatus status =
        read(sql, parameters, [&](const SqlStatement &row) { found << saleFromRow(row); });
    if (!status)
        return DbResult<QList<Sale>>::failure(status);
    return DbResult<QList<Sale>>::success(std::move(found));
}

DbResult<std::optional<Sale>> SalesDatabase::readSale(qint64 saleNumber)
{
    static const QByteArray sql = selectSales("WHERE NumVente = ?1");
    return firstSale(sql.constData(), {saleNumber});
}

DbStatus SalesDatabase::readAllSales(const std::function<void(Sale &&)> &sink)
{
    static const QByteArray sql = selectSales("ORDER BY NumVente");
    return read(sql.constData(), {}, [&](const SqlStatement &row) { sink(saleFromRow(row)); });
}

DbStatus SalesDatabase::readAllSalesUtf8(const std::function<void(const SqlStatement &)> &onRow)
{
    static const QByteArray sql = selectSales("ORDER BY NumVente");
    return read(sql.constData(), {}, onRow);
}

DbStatus SalesDatabase::readSalesOfChannel(const QString &channel,
                                           const std::function<void(Sale &&)> &sink)
{
    static const QByteArray sql = selectSales("WHERE Partenaire = ?1 ORDER BY NumVente");
    return read(sql.constData(), {channel},
                [&](const SqlStatement &row) { sink(saleFromRow(row)); });
}

DbResult<std::optional<Sale>> SalesDatabase::findImportedSale(const QString &email,
                                                              const QString &date,
                                                              const QString &time,
                                                              const QString &productKey)
{
    // Through the e-mail index ("+" keeps the others out): an import brings many sales of
    // one product on one day, each customer only a few.
    static const QByteArray sql =
        selectSales("WHERE EmailDuClient = ?1 COLLATE NOCASE AND +DateAchat = ?2 AND +Heure = ?3 "
                    "AND +DesignationProduit = ?4 ORDER BY DesignationProduit, NumVente LIMIT 1");
    return firstSale(sql.constData(), {email, date, time, productKey});
}

DbStatus SalesDatabase::writeSale(SqlStatement &statement, const Sale &sale)
{
    for (int c = 0; c < Sale::ColumnCount; ++c) {
        const QString &text = sale.fields[c];
        if (c == Sale::NumVente) {
            statement.bind(c + 1, sale.number());
        } else if (c == Sale::TypeProduit) {
            bool isNumber = false;
            const qint64 type = text.trimmed().toLongLong(&isNumber);
            if (isNumber)
                statement.bind(c + 1, type);
            else if (text.trimmed().isEmpty())
                statement.bind(c + 1, nullptr);
            else
                return DbStatus::failure(
                    u"Le type de produit « %1 » de la vente n° %2 n'est pas un numéro : "
                    u"rien n'a été enregistré."_s.arg(text, sale.fields[Sale::NumVente]));
        } else {
            statement.bind(c + 1, text);
        }
    }
    if (const int code = statement.step(); code != SQLITE_DONE)
        return engineFailure(code, *m_connection);
    return DbStatus::success();
}

DbResult<qint64> SalesDatabase::addSale(const Sale &sale)
{
    return addSales({sale});
}

DbResult<qint64> SalesDatabase::addSales(const QList<Sale> &newSales)
{
    qint64 first = 0;
    const DbStatus status = change(
        [&]() -> DbStatus {
            const DbResult<qint64> next = nextSaleNumber();
            if (!next)
                return next.status;
            first = next.value;
            SqlStatement insert(m_connection->handle(), insertSaleSql().constData());
            if (insert.prepareCode() != SQLITE_OK)
                return engineFailure(insert.prepareCode(), *m_connection);
            qint64 number = first;
            for (Sale sale : newSales) {
                sale.setNumber(number++);
                if (DbStatus written = writeSale(insert, sale); !written)
                    return written;
                insert.reset();
            }
            return DbStatus::success();
        },
        SalesChange::Sales);
    if (!status)
        return DbResult<qint64>::failure(status);
    return DbResult<qint64>::success(first);
}

DbStatus SalesDatabase::updateSale(const Sale &sale)
{
    return updateSales({sale});
}

DbStatus SalesDatabase::updateSales(const QList<Sale> &changed)
{
    return change(
        [&]() -> DbStatus {
            SqlStatement update(m_connection->handle(), updateSaleSql().constData());
            if (update.prepareCode() != SQLITE_OK)
                return engineFailure(update.prepareCode(), *m_connection);
            for (const Sale &sale : changed) {
                if (DbStatus written = writeSale(update, sale); !written)
                    return written;
                update.reset();
                if (m_connection->changes() == 0)
                    return DbStatus::failure(
                        u"La vente n° %1 n'existe plus : rien n'a été enregistré."_s.arg(
                            sale.number()));
            }
            return DbStatus::success();
        },
        SalesChange::Sales);
}

DbStatus SalesDatabase::SupprimerVente(qint64 saleNumber)
{
    return change([&] { return run("DELETE FROM Ventes WHERE NumVente = ?1", {saleNumber}); },
                  SalesChange::Sales);
}

DbStatus SalesDatabase::emptySales()
{
    return change([&] { return run("DELETE FROM Ventes", {}); }, SalesChange::Sales);
}

DbResult<QList<CustomerName>> SalesDatabase::customerNames(NameOrder order)
{
    const char *sql =
        order == NameOrder::ByLastName
            ? "SELECT Prenom, Nom FROM Ventes GROUP BY Prenom COLLATE NOCASE, Nom COLLATE NOCASE "
              "ORDER BY Nom COLLATE NOCASE, Prenom COLLATE NOCASE"
            : "SELECT Prenom, Nom FROM Ventes GROUP BY Prenom COLLATE NOCASE, Nom COLLATE NOCASE "
              "ORDER BY Prenom COLLATE NOCASE, Nom COLLATE NOCASE";
    QList<CustomerName> names;
    const DbStatus status = read(sql, {}, [&](const SqlStatement &row) {
        names.append({row.text(0), row.text(1)});
    });
    if (!status)
        return DbResult<QList<CustomerName>>::failure(status);
    return DbResult<QList<CustomerName>>::success(std::move(names));
}

DbResult<QList<qint64>> SalesDatabase::customerSaleNumbers(const QString &lastName,
                                                           const QString &firstName)
{
    QList<qint64> numbers;
    const DbStatus status =
        read("SELECT NumVente FROM Ventes WHERE Nom = ?1 COLLATE NOCASE AND Prenom = ?2 COLLATE "
             "NOCASE ORDER BY NumVente",
             {lastName, firstName}, [&](const SqlStatement &row) { numbers << row.integer(0); });
    if (!status)
        return DbResult<QList<qint64>>::failure(status);
    return DbResult<QList<qint64>>::success(std::move(numbers));
}

DbResult<QList<Purchase>> SalesDatabase::customerPurchases(const QString &lastName,
                                                           const QString &firstName)
{
    QList<Purchase> purchases;
    const DbStatus status =
        read("SELECT NumVente, DesignationProduit FROM Ventes WHERE Nom = ?1 COLLATE NOCASE "
             "AND Prenom = ?2 COLLATE NOCASE ORDER BY NumVente",
             {lastName, firstName}, [&](const SqlStatement &row) {
                 purchases.append({row.integer(0), row.text(1)});
             });
    if (!status)
        return DbResult<QList<Purchase>>::failure(status);
    return DbResult<QList<Purchase>>::success(std::move(purchases));
}

DbResult<QList<Sale>> SalesDatabase::customerSales(const QString &lastName,
                                                   const QString &firstName, const QString &email)
{
    static const QByteArray sql =
        selectSales("WHERE Nom = ?1 COLLATE NOCASE AND Prenom = ?2 COLLATE NOCASE AND "
                    "EmailDuClient = ?3 COLLATE NOCASE "
                    "ORDER BY NumVente");
    return sales(sql.constData(), {lastName, firstName, email});
}

DbResult<QList<SalesDatabase::CustomerEntry>> SalesDatabase::customerList(NameOrder order)
{
    const char *sql = order == NameOrder::ByLastName
                          ? "SELECT Prenom, Nom, min(NumVente) FROM Ventes WHERE trim(Prenom) <> "
                            "'' AND trim(Nom) <> '' "
                            "GROUP BY Prenom COLLATE NOCASE, Nom COLLATE NOCASE ORDER BY Nom "
                            "COLLATE NOCASE, Prenom COLLATE NOCASE"
                          : "SELECT Prenom, Nom, min(NumVente) FROM Ventes WHERE trim(Prenom) <> "
                            "'' AND trim(Nom) <> '' "
                            "GROUP BY Prenom COLLATE NOCASE, Nom COLLATE NOCASE ORDER BY Prenom "
                            "COLLATE NOCASE, Nom COLLATE NOCASE";
    QList<CustomerEntry> entries;
    const DbStatus status = read(sql, {}, [&](const SqlStatement &row) {
        entries.append({row.text(0), row.text(1), row.integer(2)});
    });
    if (!status)
        return DbResult<QList<CustomerEntry>>::failure(status);
    return DbResult<QList<CustomerEntry>>::success(std::move(entries));
}

DbResult<qint64> SalesDatabase::countProductSales(const QString &productKey, const QString &year,
                                                  int month)
{
    const auto [from, to] = periodBounds(year, month);
    qint64 count = 0;
    const DbStatus status = read("SELECT count(*) FROM Ventes WHERE DesignationProduit = ?1 AND "
                                 "DateAchat > ?2 AND DateAchat < ?3",
                                 {productKey.trimmed(), from, to},
                                 [&](const SqlStatement &row) { count = row.integer(0); });
    if (!status)
        return DbResult<qint64>::failure(status);
    return DbResult<qint64>::success(count);
}

DbResult<QHash<QString, qint64>> SalesDatabase::countSalesByProduct(const QString &year, int month)
{
    const auto [from, to] = periodBounds(year, month);
    QHash<QString, qint64> counts;
    const DbStatus status = read(
        "SELECT DesignationProduit, count(*) FROM Ventes WHERE DateAchat > ?1 AND DateAchat < ?2 "
        "GROUP BY DesignationProduit",
        {from, to}, [&](const SqlStatement &row) { counts.insert(row.text(0), row.integer(1)); });
    if (!status)
        return DbResult<QHash<QString, qint64>>::failure(status);
    return DbResult<QHash<QString, qint64>>::success(std::move(counts));
}

DbResult<QList<std::pair<QString, qint64>>> SalesDatabase::countSalesPerProduct(const QString &year,
                                                                                int month)
{
    const auto [from, to] = periodBounds(year, month);
    QList<std::pair<QString, qint64>> counts;
    const DbStatus status = read("SELECT p.Nom, (SELECT count(*) FROM Ventes v WHERE "
                                 "v.DesignationProduit = CAST(p.NProd AS TEXT) "
                                 "AND v.DateAchat > ?1 AND v.DateAchat < ?2) FROM Produits p ORDER "
                                 "BY p.Nom COLLATE NOCASE, p.NProd",
                                 {from, to}, [&](const SqlStatement &row) {
                                     counts.append({row.text(0), row.integer(1)});
                                 });
    if (!status)
        return DbResult<QList<std::pair<QString, qint64>>>::failure(status);
    return DbResult<QList<std::pair<QString, qint64>>>::success(std::move(counts));
}

DbResult<QList<Product>> SalesDatabase::products()
{
    QList<Product> list;
    const DbStatus status = read("SELECT NProd, Nom, CouleurLigne, Licence, Version FROM Produits "
                                 "ORDER BY Nom COLLATE NOCASE, NProd",
                                 {}, [&](const SqlStatement &row) { list << productFromRow(row); });
    if (!status)
        return DbResult<QList<Product>>::failure(status);
    return DbResult<QList<Product>>::success(std::move(list));
}

DbResult<std::optional<Product>> SalesDatabase::product(qint64 number)
{
    std::optional<Product> found;
    const DbStatus status =
        read("SELECT NProd, Nom, CouleurLigne, Licence, Version FROM Produits WHERE NProd = ?1",
             {number}, [&](const SqlStatement &row) { found = productFromRow(row); });
    if (!status)
        return DbResult<std::optional<Product>>::failure(status);
    return DbResult<std::optional<Product>>::success(std::move(found));
}

DbResult<std::optional<Product>> SalesDatabase::productByName(const QString &name)
{
    std::optional<Product> found;
    const DbStatus status =
        read("SELECT NProd, Nom, CouleurLigne, Licence, Version FROM Produits WHERE Nom = ?1 "
             "COLLATE NOCASE "
             "ORDER BY NProd LIMIT 1",
             {name}, [&](const SqlStatement &row) { found = productFromRow(row); });
    if (!status)
        return DbResult<std::optional<Product>>::failure(status);
    return DbResult<std::optional<Product>>::success(std::move(found));
}

DbResult<qint64> SalesDatabase::addProduct(const QString &name, qint64 colour)
{
    qint64 number = 0;
    const DbStatus status = change(
        [&]() -> DbStatus {
            const DbResult<qint64> next = nextProductNumber();
            if (!next)
                return next.status;
            number = next.value;
            return run("INSERT INTO Produits (NProd, Nom, CouleurLigne) VALUES (?1, ?2, ?3)",
                       {number, name, colour});
        },
        SalesChange::Catalogue);
    if (!status)
        return DbResult<qint64>::failure(status);
    return DbResult<qint64>::success(number);
}

DbStatus SalesDatabase::updateProduct(const Product &changed)
{
    return change(
        [&]() -> DbStatus {
            const SqlValue colour = changed.colour ? SqlValue(*changed.colour) : SqlValue(nullptr);
            if (DbStatus written = run(
                    "UPDATE Produits SET Nom = ?2, CouleurLigne = ?3, Licence = ?4, Version = ?5 "
                    "WHERE NProd = ?1",
                    {changed.number, changed.name, colour, changed.licence, changed.version});
                !written)
                return written;
            if (m_connection->changes() == 0)
                return DbStatus::failure(
                    u"Le produit n° %1 n'existe plus : rien n'a été enregistré."_s.arg(
                        changed.number));
            return DbStatus::success();
        },
        SalesChange::Catalogue);
}

DbResult<QList<ProductType>> SalesDatabase::types()
{
    QList<ProductType> list;
    const DbStatus status =
        read("SELECT NTProd, Nom FROM TypeProduit ORDER BY Nom COLLATE NOCASE, NTProd", {},
             [&](const SqlStatement &row) {
                 list.append({row.integer(0), row.text(1)});
             });
    if (!status)
        return DbResult<QList<ProductType>>::failure(status);
    return DbResult<QList<ProductType>>::success(std::move(list));
}

DbResult<std::optional<ProductType>> SalesDatabase::type(qint64 number)
{
    std::optional<ProductType> found;
    const DbStatus status = read("SELECT NTProd, Nom FROM TypeProduit WHERE NTProd = ?1", {number},
                                 [&](const SqlStatement &row) {
                                     found = ProductType{row.integer(0), row.text(1)};
                                 });
    if (!status)
        return DbResult<std::optional<ProductType>>::failure(status);
    return DbResult<std::optional<ProductType>>::success(std::move(found));
}

DbResult<qint64> SalesDatabase::addType(const QString &name)
{
    qint64 number = 0;
    const DbStatus status = change(
        [&]() -> DbStatus {
            const DbResult<qint64> next = nextTypeNumber();
            if (!next)
                return next.status;
            number = next.value;
            return run("INSERT INTO TypeProduit (NTProd, Nom) VALUES (?1, ?2)", {number, name});
        },
        SalesChange::Catalogue);
    if (!status)
        return DbResult<qint64>::failure(status);
    return DbResult<qint64>::success(number);
}

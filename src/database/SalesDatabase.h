#pragma once

#include "CatalogueStore.h"
#include "CountStore.h"
#include "CustomerStore.h"
#include "DatabaseFiles.h"
#include "DbRecords.h"
#include "DbResult.h"
#include "DbStatus.h"
#include "SaleStore.h"
#include "SalesChanges.h"
#include "SqlStatement.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class SqlConnection;

// The sales database "Vente.ven": the tables Ventes, Produits and TypeProduit in one
// encrypted file. This class holds the connection, the schema and the transactions; its
// stores (sales(), customers(), catalogue(), counts(), files()) read and change the tables
// through it. Storage never shows anything: every method returns a status whose message
// the caller shows. One connection is kept for the run, opened on first use (deriving the
// key from the password is slow) and reopened after a failure; close() releases the file so
// that it can be replaced or copied. A missing file is created with the empty tables.
// Every change runs in one transaction: it is written whole or not at all.
// Not thread-safe: one object per thread.
class SalesDatabase
{
public:
    static constexpr const char *FileName = "Vente.ven";
    // The password every existing file was made with (the setting's default).
    static QString defaultPassword();
    // The database file of an application folder.
    static QString fileIn(const QString &folder);
    // The columns a table of the file must have, in order: "Ventes", "Produits", else
    // "TypesProduits".
    static const QStringList &expectedColumns(const QString &table);

    // Whether a missing file is made with the empty tables (the program) or is a failure
    // (a tool pointed at a file that must be there).
    enum class Missing
    {
        Create,
        Fail
    };

    // location: an existing folder (the file "Vente.ven" in it) or the file's full path.
    explicit SalesDatabase(const QString &location, const QString &password = defaultPassword(),
                           Missing missing = Missing::Create);
    ~SalesDatabase();
    SalesDatabase(const SalesDatabase &) = delete;
    SalesDatabase &operator=(const SalesDatabase &) = delete;

    QString filePath() const { return m_path; }
    // Emitted after every committed change, and after the content was replaced.
    SalesChangeSignal &changes() { return m_changes; }
    // The password the file is opened with.
    QString password() const { return m_password; }

    // Opens the file now (every method below does so when needed).
    DbStatus OpenSalesDatabase();
    // Opens the file with the first of passwords that opens it, which becomes the file's
    // password. wrongPassword: none of them opened it, and the file may be a sales base
    // under another password (the caller may ask for it).
    struct OpenOutcome
    {
        DbStatus status;
        qsizetype used = -1; // the index of the password that opened the file
        bool wrongPassword = false;
    };
    OpenOutcome openWithFirstOf(const QStringList &passwords);
    void close();
    bool isOpen() const;
    // How long a change waits for another program that holds the file (default 2 s).
    void setBusyTimeout(int milliseconds);
    // For a run of many changes (an import): each change still goes in whole or not at all,
    // but through a write-ahead log forced to the disk only now and then instead of at every
    // change, so that a power cut may lose the last few. Until it is turned off or the file
    // closed (for any reason); then everything goes into the file, back in its ordinary form.
    DbStatus setBulkWrites(bool on);

    // Runs several operations as one change: every change made inside work (adding a type,
    // a product, a sale...) joins this transaction, and all of it is kept only when work
    // succeeds. A failure inside must be returned by work; nothing is kept then.
    DbStatus inTransaction(const std::function<DbStatus()> &work);

    // The stores, all on this connection and its transaction.
    SaleStore &sales() { return m_sales; }
    CustomerStore &customers() { return m_customers; }
    CatalogueStore &catalogue() { return m_catalogue; }
    CountStore &counts() { return m_counts; }
    DatabaseFiles &files() { return m_files; }

    // The names the stores' types had when they were the base's own.
    using SaleFile = SaleStore::SaleFile;
    using NameOrder = CustomerStore::NameOrder;
    using CustomerEntry = CustomerStore::CustomerEntry;
    using DistinctColumn = CustomerStore::DistinctColumn;
    using ProductValue = CatalogueStore::ProductValue;

    // Opens the same file through a connection of its own, for a reader on another thread
    // (the grid's background read): made on the thread that uses it, it never creates the
    // file. Copied into the thread, it keeps nothing of the base it came from.
    class ReaderFactory
    {
    public:
        std::unique_ptr<SalesDatabase> operator()() const;

    private:
        friend class SalesDatabase;
        QString m_path;
        QString m_password;
        int m_busyTimeout = 0;
    };
    ReaderFactory readers() const;

private:
    friend class SaleStore;
    friend class CustomerStore;
    friend class CatalogueStore;
    friend class CountStore;
    friend class DatabaseFiles;
    using RowReader = std::function<void(const SqlStatement &)>;

    DbStatus ensureOpen();
    DbStatus checkOrCreateTables(SqlConnection &connection);
    // Gives a file made before an index was added the indexes it lacks.
    void addMissingIndexes(SqlConnection &connection);
    // The journal of the bulk writes, or the ordinary one; a file left in the bulk form
    // (a run cut short) gets the ordinary one back when it is next opened.
    int applyJournal(SqlConnection &connection);
    // Runs one statement on the open connection, handing every row to onRow.
    DbStatus run(const char *sql, std::initializer_list<SqlValue> parameters,
                 const RowReader &onRow = {});
    // ensureOpen, then run.
    DbStatus read(const char *sql, std::initializer_list<SqlValue> parameters,
                  const RowReader &onRow = {});
    // Runs work in one transaction: all of it is kept, or none when it fails. Inside an
    // open transaction it joins that one.
    // what is announced once the outermost transaction has committed.
    DbStatus change(const std::function<DbStatus()> &work, SalesChanges what);
    DbResult<qint64> nextNumber(const char *sql);
    DbResult<std::optional<Sale>> firstSale(const char *sql,
                                            std::initializer_list<SqlValue> parameters);
    DbResult<QList<Sale>> salesOf(const char *sql, std::initializer_list<SqlValue> parameters);
    // Emits changes() (a committed change, a replaced content).
    void announce(SalesChanges what);
    // The message for an engine failure; marks the connection for reopening when the
    // failure may have come from the file itself.
    DbStatus engineFailure(int code, const QString &detail = {});
    DbStatus engineFailure(int code, const SqlConnection &connection);

    QString m_path;
    QString m_password;
    Missing m_missing;
    int m_busyTimeout = 2000;
    bool m_reopenNeeded = false;
    int m_lastFailure = 0;      // the engine's primary code of the last failure
    bool m_writeLocked = false; // a replacement holds the write lock (replaceFrom)
    int m_transactionDepth = 0;
    bool m_bulkWrites = false;
    SalesChanges m_uncommittedChanges; // what the open transaction changed so far
    SalesChangeSignal m_changes;
    std::unique_ptr<SqlConnection> m_connection;
    SaleStore m_sales{*this};
    CustomerStore m_customers{*this};
    CatalogueStore m_catalogue{*this};
    CountStore m_counts{*this};
    DatabaseFiles m_files{*this};
};

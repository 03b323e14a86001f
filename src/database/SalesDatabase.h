#pragma once

#include "DbRecords.h"
#include "DbResult.h"
#include "DbStatus.h"
#include "GridSale.h"
#include "Sale.h"
#include "SalesChanges.h"
#include "SqlStatement.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class SqlConnection;

// The sales database "Vente.ven": the tables Ventes, Produits and TypeProduit in one
// encrypted file. Storage never shows anything: every method returns a status whose message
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

    // Copies the whole database, consistently, to another file (replaced when there).
    DbStatus backupTo(const QString &targetPath);
    // Replaces the whole content of the base by that of another sales file under the same
    // password, through the open connection: the engine takes the file's write lock
    // (waiting for another program's change to end, or refusing while it goes on), so a
    // program that has the file open sees the old base or the new one, never a file
    // renamed under it. whileLocked runs once the lock is held, before anything changes
    // (the safety copy: no other program can write between it and the replacement); its
    // failure stops the replacement. The source is only read. Nothing changes on failure.
    DbStatus replaceFrom(const QString &sourcePath,
                         const std::function<DbStatus()> &whileLocked = {});
    // Reads every page and checks the tables: a clear message for a damaged file.
    DbStatus checkIntegrity();
    // Gives the file another password, in one step: it opens afterwards with the new
    // password only, or, when the step fails, still with the old one.
    DbStatus changePassword(const QString &newPassword);

    // Next key: the column's maximum + 1, or 1 when the table is empty.
    DbResult<qint64> nextSaleNumber();
    DbResult<qint64> nextProductNumber();
    DbResult<qint64> nextTypeNumber();

    // The distinct values of one column of Ventes that are neither null nor blank, trimmed,
    // each once whatever its letter case, sorted without regard to (ASCII) letter case.
    enum class DistinctColumn
    {
        Titles,
        CustomerCurrencies,
        Cities,
        Countries
    };
    DbResult<QStringList> FillDistinctList(DistinctColumn column);

    // The trimmed path attached to a sale; empty when the sale or the path is missing.
    enum class SaleFile
    {
        Document,
        Licence
    };
    DbResult<QString> ReadSaleFile(qint64 saleNumber, SaleFile which = SaleFile::Document);

    // The distinct non-blank versions (or licence kinds) of Produits. The caller selects
    // its stored position.
    enum class ProductValue
    {
        Version,
        Licence
    };
    DbResult<QStringList> FillProductValueList(ProductValue which);

    // The years (first four characters) of the sale dates longer than four characters, each
    // once; the current year alone when there is none. The caller selects its stored position.
    DbResult<QStringList> FillYearList(int currentYear = QDate::currentDate().year());

    // The main grid's read: the sales the filter keeps, by ascending date, each with its
    // type's and product's names and its product's colour.
    DbStatus readGridSales(const SalesFilter &filter, const std::function<void(GridSale &&)> &sink);
    // The statement that read runs for a filter; ?1 is the channel, ?2 and ?3 the bounds of
    // the month ("yyyymm00", "yyyymm32"). For measurements beside the engine's own shell.
    static QByteArray gridStatement(const SalesFilter &filter);

    // Sales.
    DbResult<std::optional<Sale>> readSale(qint64 saleNumber);
    // Every sale by ascending number (export, checks).
    DbStatus readAllSales(const std::function<void(Sale &&)> &sink);
    // The same rows as the engine's UTF-8 texts, for writers that need no QString (export):
    // the row's columns are in Sale's order and valid only during the call.
    DbStatus readAllSalesUtf8(const std::function<void(const SqlStatement &)> &onRow);
    // The sales of one channel ("1" the web shop, "0" any other), by ascending number.
    DbStatus readSalesOfChannel(const QString &channel, const std::function<void(Sale &&)> &sink);
    // Adds a sale with the next number (its own number is ignored); gives that number.
    DbResult<qint64> addSale(const Sale &sale);
    // Adds several sales with consecutive new numbers in one transaction; gives the first.
    DbResult<qint64> addSales(const QList<Sale> &sales);
    // Rewrites the sale with the same NumVente; a failure when it is gone.
    DbStatus updateSale(const Sale &sale);
    DbStatus updateSales(const QList<Sale> &sales);
    // Deletes the sale with that number; a missing number changes nothing.
    DbStatus SupprimerVente(qint64 saleNumber);
    // Deletes every sale; products and types stay.
    DbStatus emptySales();
    // A sale already stored with the same identity, the first by product number. E-mail
    // addresses match without regard to case.
    DbResult<std::optional<Sale>> findImportedSale(const QString &email, const QString &date,
                                                   const QString &time, const QString &productKey);

    // Customers (names match without regard to case).
    enum class NameOrder
    {
        ByLastName,
        ByFirstName
    };
    DbResult<QList<CustomerName>> customerNames(NameOrder order = NameOrder::ByLastName);
    DbResult<QList<qint64>> customerSaleNumbers(const QString &lastName, const QString &firstName);
    DbResult<QList<Purchase>> customerPurchases(const QString &lastName, const QString &firstName);
    DbResult<QList<Sale>> customerSales(const QString &lastName, const QString &firstName,
                                        const QString &email);
    // The customers list in one grouped read: each distinct (first name, name) pair, both
    // non-blank, with the lowest NumVente of its sales.
    struct CustomerEntry
    {
        QString firstName;
        QString lastName;
        qint64 firstSale = 0;
    };
    DbResult<QList<CustomerEntry>> customerList(NameOrder order = NameOrder::ByLastName);

    // The sales of one product (its number as stored in DesignationProduit) in one year,
    // or in one month of it (0..11; 12 for the whole year).
    DbResult<qint64> countProductSales(const QString &productKey, const QString &year,
                                       int month = 12);
    // The same count for every product at once: product number as stored -> sales.
    DbResult<QHash<QString, qint64>> countSalesByProduct(const QString &year, int month = 12);
    // Every product by name with that count, in one statement that seeks each product's
    // sales in the (product, date) index: the monthly chart's figures.
    DbResult<QList<std::pair<QString, qint64>>> countSalesPerProduct(const QString &year,
                                                                     int month = 12);

    // Products, ordered by name.
    DbResult<QList<Product>> products();
    DbResult<std::optional<Product>> product(qint64 number);
    DbResult<std::optional<Product>> productByName(const QString &name);
    // Adds a product with the next number; gives that number.
    DbResult<qint64> addProduct(const QString &name, qint64 colour = Product::DefaultColour);
    // Rewrites name, colour, licence and version of the product with the same number.
    DbStatus updateProduct(const Product &product);

    // Product types, ordered by name.
    DbResult<QList<ProductType>> types();
    DbResult<std::optional<ProductType>> type(qint64 number);
    DbResult<qint64> addType(const QString &name);

private:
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
    DbStatus writeSale(SqlStatement &statement, const Sale &sale);
    DbResult<std::optional<Sale>> firstSale(const char *sql,
                                            std::initializer_list<SqlValue> parameters);
    DbResult<QList<Sale>> sales(const char *sql, std::initializer_list<SqlValue> parameters);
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
};

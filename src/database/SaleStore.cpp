/*
 * Reads and writes rows of the table Ventes through the SalesDatabase held in m_db, using its
 * connection directly for prepared statements. The grid readers build their SELECT from
 * gridSelect, gridWhere and GridOrder, and bind the filter through bindGridFilter. They hand each
 * row to a sink as a GridSale as soon as it is stepped, so no result list is held, and TextPool
 * shares the texts of repeating columns. Writers run inside m_db.change with SalesChange::Sales
 * and bind each Sale through writeSale, whose parameter numbering the insert and update statements
 * both follow.
 */
#include "SaleStore.h"

#include "ProperCase.h"
#include "SalesDatabase.h"
#include "SqlConnection.h"
#include "StoreRows.h"

#include <QDate>
#include <QHash>

#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <utility>

using namespace Qt::StringLiterals;
using namespace StoreRows;

namespace {

// Gives "?1, ?2, ... ?45". writeSale binds field c to ?(c+1), so this relies on saleColumnList()
// listing the columns in Sale's order.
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
        // Starts at 1, so NumVente is never set. Column i takes ?(i+1), for example ReferenceVente
        // (1) = ?2, which leaves ?1 for the WHERE and lets writeSale bind an update exactly as it
        // binds an insert.
        for (int i = 1; i < Sale::ColumnCount; ++i)
            sets += (i == 1 ? "" : ", ") + QByteArray(Sale::columnNames()[i]) + " = ?" +
                    QByteArray::number(i + 1);
        return "UPDATE Ventes SET " + sets + " WHERE NumVente = ?1";
    }();
    return sql;
}

// One shared text per distinct value of a column whose values repeat over thousands of
// rows (dates, names, currencies, products): sharing them saves a conversion and an
// allocation per cell, and the memory of every copy. Columns of mostly distinct values
// (references, e-mails, addresses) are cheaper converted each time.
class TextPool
{
public:
    // Gives the column's text, shared with earlier rows that held the same bytes. Bytes with no
    // data give a null text, and an empty value gives a non-null empty one.
    QString text(const SqlStatement &row, int column)
    {
        const std::string_view bytes = row.utf8(column);
        if (bytes.data() == nullptr)
            return {};
        // Checked before the hash lookup. m_last points into the map's nodes, which unordered_map
        // never moves on insertion, so the pointer stays usable as the map grows.
        if (m_last && bytes == m_last->first) // rows in date order repeat the previous value
            return m_last->second;
        // Finds by string_view without building a std::string, through the transparent Hash and
        // std::equal_to<>.
        auto known = m_texts.find(bytes);
        if (known == m_texts.end()) {
            QString text =
                bytes.empty() ? u""_s : QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
            // Once 4096 values are held, each new value is converted per call and is neither
            // stored nor made m_last, so the pool stops growing.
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

} // namespace

DbResult<qint64> SaleStore::nextSaleNumber()
{
    return m_db.nextNumber("SELECT max(NumVente) FROM Ventes");
}

DbResult<QString> SaleStore::ReadSaleFile(qint64 saleNumber, SaleFile which)
{
    // which only picks between two fixed statements, so no column name is spliced into the SQL.
    const char *sql = which == SaleFile::Document
                          ? "SELECT Document FROM Ventes WHERE NumVente = ?1"
                          : "SELECT Licence FROM Ventes WHERE NumVente = ?1";
    QString path;
    // When no row matches, the callback never runs and path stays empty.
    const DbStatus status = m_db.read(
        sql, {saleNumber}, [&](const SqlStatement &row) { path = row.text(0).trimmed(); });
    if (!status)
        return DbResult<QString>::failure(status);
    // Turns an empty but non-null text into a null one, so callers see one value both for a blank
    // column and for no row.
    return DbResult<QString>::success(path.isEmpty() ? QString() : path);
}

namespace {

// The grid's columns, in the order every grid statement gives them; a statement that does
// not need one gives null in its place.
enum GridColumn
{
    // Each value is both the statement's result column and the bit 1 << value in the masks given
    // to gridSelect.
    NumberColumn,
    ReferenceColumn,
    TypeColumn,
    DateColumn,
    LastNameColumn,
    FirstNameColumn,
    EmailColumn,
    ProductKeyColumn,
    ProductNameColumn,
    AddressColumn,
    GrossColumn,
    NetColumn,
    CurrencyColumn,
    ColourColumn,
    GridColumnCount
};

// Indexed by GridColumn, so the entries must stay in the enum's order. AddressColumn joins the six
// address parts with single blanks and reads each null part as empty, so its result is never null.
const char *const GridColumnSql[GridColumnCount] = {
    "v.NumVente",
    "v.ReferenceVente",
    "t.Nom",
    "v.DateAchat",
    "v.Nom",
    "v.Prenom",
    "v.EmailDuClient",
    "v.DesignationProduit",
    "p.Nom",
    R"(coalesce(v.Adresse1, '') || ' ' || coalesce(v.Adresse2, '') || ' ' || coalesce(v.CodePostal, '')
         || ' ' || coalesce(v.Ville, '') || ' ' || coalesce(v.EtatProvince, '') || ' ' || coalesce(v.Pays, ''))",
    "v.PrixUnitEnDevise",
    "v.NetARecevoir",
    "v.MonnaieVente",
    "p.CouleurLigne",
};

// The LEFT joins keep sales whose type or product has no match, leaving t.Nom, p.Nom and
// p.CouleurLigne null. Products match on the trimmed designation.
const char *const GridJoins = R"(LEFT JOIN TypeProduit t ON t.NTProd = v.TypeProduit
LEFT JOIN Produits p ON p.NProd = trim(v.DesignationProduit)
)";

// SELECT of the columns in `columns` (bits of GridColumn), the others null.
QByteArray gridSelect(quint32 columns, bool joins)
{
    QByteArray sql = "SELECT ";
    for (int c = 0; c < GridColumnCount; ++c) {
        if (c > 0)
            sql += ", ";
        // An unrequested column still takes its place as NULL, so column positions never shift.
        // For example, a mask of 0b11 selects v.NumVente and v.ReferenceVente followed by twelve
        // NULLs.
        sql += columns & (1u << c) ? GridColumnSql[c] : "NULL";
    }
    sql += "\nFROM Ventes v\n";
    if (joins)
        sql += GridJoins;
    return sql;
}

QByteArray gridWhere(const SalesFilter &filter)
{
    // Only channels 0 and 1 and months 0 to 11 filter; any other value means all sales.
    const bool oneChannel = filter.channel == 0 || filter.channel == 1;
    const bool oneMonth = filter.month >= 0 && filter.month <= 11;
    if (oneChannel && oneMonth)
        return "WHERE v.Partenaire = ?1 AND v.DateAchat > ?2 AND v.DateAchat < ?3\n";
    if (oneChannel)
        return "WHERE v.Partenaire = ?1\n";
    // Parameters keep their numbers whichever filters apply, so a month alone uses ?2 and ?3 and
    // leaves ?1 unbound. bindGridFilter decides what to bind with the same tests.
    if (oneMonth)
        return "WHERE v.DateAchat > ?2 AND v.DateAchat < ?3\n";
    return {};
}

// NumVente breaks ties between sales of one day, so the order is stable.
constexpr const char *GridOrder = "ORDER BY v.DateAchat ASC, v.NumVente ASC";

constexpr quint32 AllGridColumns = (1u << GridColumnCount) - 1;

void bindGridFilter(SqlStatement &statement, const SalesFilter &filter)
{
    if (filter.channel == 0 || filter.channel == 1)
        statement.bind(1, QString::number(filter.channel));
    if (filter.month >= 0 && filter.month <= 11) {
        // A blank year means the current one, so a month filter alone reads that month of this
        // year.
        const QString year = filter.year.trimmed().isEmpty()
                                 ? QString::number(QDate::currentDate().year())
                                 : filter.year.trimmed();
        // gridWhere compares against these bounds with > and <, so both are exclusive.
        const auto [from, to] = periodBounds(year, filter.month);
        statement.bind(2, from);
        statement.bind(3, to);
    }
}

} // namespace

QByteArray SaleStore::gridStatement(const SalesFilter &filter)
{
    // The full grid: every column, both joins, the filter and the date order.
    return gridSelect(AllGridColumns, true) + gridWhere(filter) + GridOrder;
}

DbStatus SaleStore::readGridSales(const SalesFilter &filter,
                                  const std::function<void(GridSale &&)> &sink)
{
    return readGrid(gridStatement(filter), &filter, {}, sink);
}

DbStatus SaleStore::readGridKeys(const SalesFilter &filter,
                                 const std::function<void(GridSale &&)> &sink)
{
    if (DbStatus open = m_db.ensureOpen(); !open)
        return open;
    sqlite3 *const db = m_db.m_connection->handle();
    // The sales' columns only, all in the grid's index: the file's other pages stay unread.
    const QByteArray sql = "SELECT v.NumVente, v.TypeProduit, v.DateAchat, v.DesignationProduit\n"
                           "FROM Ventes v\n" +
                           gridWhere(filter) + GridOrder;
    SqlStatement statement(db, sql.constData());
    // All three statements are prepared before any row is read, so a prepare failure returns
    // before the sink sees anything.
    if (statement.prepareCode() != SQLITE_OK)
        return m_db.engineFailure(statement.prepareCode(), *m_db.m_connection);
    bindGridFilter(statement, filter);

    // A type's and a product's names are looked up once per distinct stored value, with the
    // conditions of readGridSales' joins: a few look-ups instead of two per sale.
    SqlStatement typeName(db, "SELECT t.Nom FROM TypeProduit t WHERE t.NTProd = ?1");
    SqlStatement product(db,
                         "SELECT p.Nom, p.CouleurLigne FROM Produits p WHERE p.NProd = trim(?1)");
    if (typeName.prepareCode() != SQLITE_OK)
        return m_db.engineFailure(typeName.prepareCode(), *m_db.m_connection);
    if (product.prepareCode() != SQLITE_OK)
        return m_db.engineFailure(product.prepareCode(), *m_db.m_connection);
    struct FoundProduct
    {
        QString key;
        QString name;
        std::optional<qint64> colour;
    };
    std::unordered_map<std::string, QString> types;
    std::unordered_map<std::string, FoundProduct> products;
    // Either look-up sets this when its statement fails. The loop checks it after each row and
    // before the sink, so a failed look-up stops reading and that row is never delivered.
    int failure = SQLITE_OK;
    // Consecutive sales often share them: the last one found is tried first.
    const std::pair<const std::string, QString> *lastType = nullptr;
    const std::pair<const std::string, FoundProduct> *lastProduct = nullptr;
    const auto typeOf = [&](std::string_view stored) -> const QString & {
        if (lastType && lastType->first == stored)
            return lastType->second;
        auto known = types.find(std::string(stored));
        if (known != types.end()) {
            lastType = &*known;
            return known->second;
        }
        QString name;
        // The statement is reset before each new bind so it can be stepped again; the stored value
        // is bound as its UTF-8 text.
        typeName.reset();
        typeName.bind(1, QString::fromUtf8(stored.data(), qsizetype(stored.size())));
        if (const int code = typeName.step(); code == SQLITE_ROW) {
            // A null t.Nom, or no matching type, leaves the name null. A found name is trimmed and
            // put in proper case, as readGrid does.
            if (!typeName.isNull(0))
                name = toProperCase(typeName.text(0).trimmed());
        } else if (code != SQLITE_DONE) {
            failure = code;
        }
        // Absent types are cached too, so each distinct stored value costs at most one look-up.
        // emplace never moves existing nodes, so lastType and earlier pointers into types stay
        // valid.
        lastType = &*types.emplace(std::string(stored), std::move(name)).first;
        return lastType->second;
    };
    const auto productOf = [&](std::string_view stored) -> const FoundProduct & {
        if (lastProduct && lastProduct->first == stored)
            return lastProduct->second;
        auto known = products.find(std::string(stored));
        if (known != products.end()) {
            lastProduct = &*known;
            return known->second;
        }
        FoundProduct found;
        const QString text = QString::fromUtf8(stored.data(), qsizetype(stored.size()));
        // The sale's key is the trimmed text, while the raw text is bound and trimmed by the SQL,
        // matching the join condition p.NProd = trim(v.DesignationProduit).
        found.key = text.trimmed();
        product.reset();
        product.bind(1, text);
        if (const int code = product.step(); code == SQLITE_ROW) {
            found.name = product.text(0);
            found.colour = product.optionalInteger(1);
        } else if (code != SQLITE_DONE) {
            failure = code;
        }
        lastProduct = &*products.emplace(std::string(stored), std::move(found)).first;
        return lastProduct->second;
    };

    // Only dates go through a pool here; type names and product data come from the look-up caches.
    TextPool datePool;
    int code;
    while ((code = statement.step()) == SQLITE_ROW) {
        GridSale sale;
        sale.number = statement.integer(0);
        // A null type or designation is not looked up and leaves the sale's type or product fields
        // empty.
        if (!statement.isNull(1))
            sale.typeName = typeOf(statement.utf8(1));
        sale.date = datePool.text(statement, 2);
        if (!statement.isNull(3)) {
            const FoundProduct &found = productOf(statement.utf8(3));
            sale.productKey = found.key;
            sale.productName = found.name;
            sale.productColour = found.colour;
        }
        if (failure != SQLITE_OK)
            return m_db.engineFailure(failure, *m_db.m_connection);
        sink(std::move(sale));
    }
    if (code != SQLITE_DONE)
        return m_db.engineFailure(code, *m_db.m_connection);
    return DbStatus::success();
}

DbStatus SaleStore::readGridParts(const SalesFilter &filter, unsigned parts,
                                  const std::function<void(GridSale &&)> &sink)
{
    // The number column is always selected. Each part adds its own columns, and gross and net
    // share the currency bit, so asking for both sets it once.
    quint32 columns = 1u << NumberColumn;
    if (parts & ReferencePart)
        columns |= 1u << ReferenceColumn;
    if (parts & NamesPart)
        columns |= 1u << LastNameColumn | 1u << FirstNameColumn;
    if (parts & EmailPart)
        columns |= 1u << EmailColumn;
    if (parts & AddressPart)
        columns |= 1u << AddressColumn;
    if (parts & GrossPart)
        columns |= 1u << GrossColumn | 1u << CurrencyColumn;
    if (parts & NetPart)
        columns |= 1u << NetColumn | 1u << CurrencyColumn;
    // No joins and no GridOrder: type, product and colour stay null, and the sink cannot rely on
    // the rows coming in date order.
    return readGrid(gridSelect(columns, false) + gridWhere(filter), &filter, {}, sink);
}

DbStatus SaleStore::readGridSalesByNumber(const QList<qint64> &numbers,
                                          const std::function<void(GridSale &&)> &sink)
{
    // One statement per size of batch, each number a direct seek.
    constexpr qsizetype Batch = 256;
    // Batches of at most 256 placeholders: 600 numbers give statements of 256, 256 and 88, each
    // built afresh. No order is imposed, numbers with no sale yield no row, and an empty list runs
    // no statement.
    for (qsizetype first = 0; first < numbers.size(); first += Batch) {
        const qsizetype count = std::min(Batch, numbers.size() - first);
        QByteArray sql = gridSelect(AllGridColumns, true) + "WHERE v.NumVente IN (";
        for (qsizetype i = 0; i < count; ++i)
            sql += i == 0 ? "?" : ", ?";
        sql += ')';
        // nullptr skips bindGridFilter. The lambda binds this batch's numbers to ?1..?count,
        // reading first and count by reference while readGrid runs.
        const DbStatus status = readGrid(
            sql, nullptr,
            [&](SqlStatement &statement) {
                for (qsizetype i = 0; i < count; ++i)
                    statement.bind(int(i + 1), numbers[first + i]);
            },
            sink);
        // A failing batch stops the rest; the sales of earlier batches have already reached the
        // sink.
        if (!status)
            return status;
    }
    return DbStatus::success();
}

DbStatus SaleStore::readGrid(const QByteArray &sql, const SalesFilter *filter,
                             const std::function<void(SqlStatement &)> &bind,
                             const std::function<void(GridSale &&)> &sink)
{
    if (DbStatus open = m_db.ensureOpen(); !open)
        return open;
    SqlStatement statement(m_db.m_connection->handle(), sql.constData());
    if (statement.prepareCode() != SQLITE_OK)
        return m_db.engineFailure(statement.prepareCode(), *m_db.m_connection);
    // The filter's parameters are bound before the caller's own bind callback runs.
    if (filter)
        bindGridFilter(statement, *filter);
    if (bind)
        bind(statement);

    // Few types, many sales: each type's name is put in shape once.
    QHash<QString, QString> typeNames;
    TextPool typePool, datePool, lastNamePool, firstNamePool, productKeyPool, productNamePool,
        currencyPool;
    int code;
    while ((code = statement.step()) == SQLITE_ROW) {
        GridSale sale;
        sale.number = statement.integer(NumberColumn);
        sale.reference = statement.text(ReferenceColumn);
        if (!statement.isNull(TypeColumn)) {
            const QString stored = typePool.text(statement, TypeColumn);
            // Keyed by the stored t.Nom as pooled, so the proper-casing runs once per distinct
            // name.
            auto known = typeNames.constFind(stored);
            if (known == typeNames.cend())
                known = typeNames.insert(stored, toProperCase(stored.trimmed()));
            sale.typeName = *known;
        }
        sale.date = datePool.text(statement, DateColumn);
        sale.lastName = lastNamePool.text(statement, LastNameColumn);
        sale.firstName = firstNamePool.text(statement, FirstNameColumn);
        sale.email = statement.text(EmailColumn);
        // The key is trimmed on each row after pooling, matching the trimmed join key.
        sale.productKey = productKeyPool.text(statement, ProductKeyColumn).trimmed();
        sale.productName = productNamePool.text(statement, ProductNameColumn);
        sale.address = statement.text(AddressColumn);
        sale.grossAmount = statement.text(GrossColumn);
        sale.netAmount = statement.text(NetColumn);
        sale.currency = currencyPool.text(statement, CurrencyColumn);
        sale.productColour = statement.optionalInteger(ColourColumn);
        sink(std::move(sale));
    }
    if (code != SQLITE_DONE)
        return m_db.engineFailure(code, *m_db.m_connection);
    return DbStatus::success();
}

DbResult<std::optional<Sale>> SaleStore::readSale(qint64 saleNumber)
{
    // Built once from selectSales; the result holds a sale only when one has this number.
    static const QByteArray sql = selectSales("WHERE NumVente = ?1");
    return m_db.firstSale(sql.constData(), {saleNumber});
}

DbStatus SaleStore::readAllSales(const std::function<void(Sale &&)> &sink)
{
    static const QByteArray sql = selectSales("ORDER BY NumVente");
    // Each row is converted by saleFromRow and handed on at once, in NumVente order.
    return m_db.read(sql.constData(), {}, [&](const SqlStatement &row) { sink(saleFromRow(row)); });
}

DbStatus SaleStore::readAllSalesUtf8(const std::function<void(const SqlStatement &)> &onRow)
{
    // Uses the same statement as readAllSales, but onRow receives the row itself unconverted and
    // reads its UTF-8 columns directly.
    static const QByteArray sql = selectSales("ORDER BY NumVente");
    return m_db.read(sql.constData(), {}, onRow);
}

DbStatus SaleStore::readSalesOfChannel(const QString &channel,
                                       const std::function<void(Sale &&)> &sink)
{
    static const QByteArray sql = selectSales("WHERE Partenaire = ?1 ORDER BY NumVente");
    return m_db.read(sql.constData(), {channel},
                     [&](const SqlStatement &row) { sink(saleFromRow(row)); });
}

DbResult<std::optional<Sale>> SaleStore::findImportedSale(const QString &email, const QString &date,
                                                          const QString &time,
                                                          const QString &productKey)
{
    // Through the e-mail index ("+" keeps the others out): an import brings many sales of
    // one product on one day, each customer only a few.
    static const QByteArray sql =
        selectSales("WHERE EmailDuClient = ?1 COLLATE NOCASE AND +DateAchat = ?2 AND +Heure = ?3 "
                    "AND +DesignationProduit = ?4 ORDER BY DesignationProduit, NumVente LIMIT 1");
    // With LIMIT 1 after the ordering, the lowest-numbered exact match is given. The e-mail is
    // compared without regard to case, and the other three values exactly.
    return m_db.firstSale(sql.constData(), {email, date, time, productKey});
}

DbStatus SaleStore::writeSale(SqlStatement &statement, const Sale &sale)
{
    for (int c = 0; c < Sale::ColumnCount; ++c) {
        const QString &text = sale.fields[c];
        if (c == Sale::NumVente) {
            // NumVente is bound as an integer from number(), so text that is not a number binds as
            // 0.
            statement.bind(c + 1, sale.number());
        } else if (c == Sale::TypeProduit) {
            bool isNumber = false;
            // For TypeProduit, " 3 " binds 3 and a blank or null text binds NULL. Any other text,
            // such as "abc", stops the write with TypeNotNumber, naming the text and the sale's
            // number.
            const qint64 type = text.trimmed().toLongLong(&isNumber);
            if (isNumber)
                statement.bind(c + 1, type);
            else if (text.trimmed().isEmpty())
                statement.bind(c + 1, nullptr);
            else
                return DbStatus::failure(DbMessage::TypeNotNumber,
                                         {text, sale.fields[Sale::NumVente]});
        } else {
            statement.bind(c + 1, text);
        }
    }
    // Each call writes one row and does not reset the statement, so callers reset it before the
    // next sale.
    if (const int code = statement.step(); code != SQLITE_DONE)
        return m_db.engineFailure(code, *m_db.m_connection);
    return DbStatus::success();
}

DbResult<qint64> SaleStore::addSale(const Sale &sale)
{
    return addSales({sale});
}

DbResult<qint64> SaleStore::addSales(const QList<Sale> &newSales)
{
    qint64 first = 0;
    const DbStatus status = m_db.change(
        [&]() -> DbStatus {
            // The first number is read inside the change, before any insert, and the sales take
            // consecutive numbers from it. An empty list still reads that number and returns it.
            const DbResult<qint64> next = nextSaleNumber();
            if (!next)
                return next.status;
            first = next.value;
            SqlStatement insert(m_db.m_connection->handle(), insertSaleSql().constData());
            if (insert.prepareCode() != SQLITE_OK)
                return m_db.engineFailure(insert.prepareCode(), *m_db.m_connection);
            qint64 number = first;
            // Each sale is copied so that its number can be set without touching the caller's
            // list; whatever NumVente held is replaced.
            for (Sale sale : newSales) {
                sale.setNumber(number++);
                if (DbStatus written = writeSale(insert, sale); !written)
                    return written;
                insert.reset();
            }
            return DbStatus::success();
        },
        SalesChange::Sales);
    // On failure no number is given; on success the result is the number given to newSales[0].
    if (!status)
        return DbResult<qint64>::failure(status);
    return DbResult<qint64>::success(first);
}

DbStatus SaleStore::updateSale(const Sale &sale)
{
    return updateSales({sale});
}

DbStatus SaleStore::updateSales(const QList<Sale> &changed)
{
    return m_db.change(
        [&]() -> DbStatus {
            SqlStatement update(m_db.m_connection->handle(), updateSaleSql().constData());
            if (update.prepareCode() != SQLITE_OK)
                return m_db.engineFailure(update.prepareCode(), *m_db.m_connection);
            for (const Sale &sale : changed) {
                if (DbStatus written = writeSale(update, sale); !written)
                    return written;
                update.reset();
                // Zero rows changed means no sale has that number, and the sales after it are not
                // written.
                if (m_db.m_connection->changes() == 0)
                    return DbStatus::failure(DbMessage::SaleGone, {QString::number(sale.number())});
            }
            return DbStatus::success();
        },
        SalesChange::Sales);
}

DbStatus SaleStore::SupprimerVente(qint64 saleNumber)
{
    // Unlike updateSales, no row count is checked here.
    return m_db.change(
        [&] { return m_db.run("DELETE FROM Ventes WHERE NumVente = ?1", {saleNumber}); },
        SalesChange::Sales);
}

DbStatus SaleStore::emptySales()
{
    return m_db.change([&] { return m_db.run("DELETE FROM Ventes", {}); }, SalesChange::Sales);
}

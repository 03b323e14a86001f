#include "SalesSchema.h"

#include "SalesDatabase.h"
#include "SqlStatement.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

// The tables keep the column names, order and types every reader relies on. NumVente,
// NProd and NTProd are the row keys, so a look-up by number is a direct seek.
const char *const CreateTables = R"(
CREATE TABLE Ventes (
  NumVente INTEGER PRIMARY KEY, ReferenceVente TEXT, NCompte TEXT, EmailDuClient TEXT,
  EmailPublique TEXT, RefProduit TEXT, DesignationProduit TEXT, PrixUnitaire TEXT,
  MonnaieClient TEXT, PortPaye TEXT, Societe TEXT, Nom TEXT, Prenom TEXT, Adresse1 TEXT,
  Adresse2 TEXT, CodePostal TEXT, Ville TEXT, EtatProvince TEXT, Pays TEXT, Telephone TEXT,
  LangueDuClient TEXT, DateAchat TEXT, Heure TEXT, AdrIp TEXT, NomMachine TEXT,
  IpDerriereProxy TEXT, ScoringAchat TEXT, PourRuroded TEXT, AProposDuScoring TEXT,
  ProvenanceClient TEXT, NavigateurClient TEXT, PrixUnitEnDevise TEXT, PortPayeEnDevise TEXT,
  MoyenDePaiement TEXT, CompteAffilie TEXT, CommissionAffilies TEXT, FraisTransaction TEXT,
  NetARecevoir TEXT, CiviliteClient TEXT, AutreVendeur TEXT, MonnaieVente TEXT,
  Partenaire TEXT, TypeProduit INTEGER, Licence TEXT, Document TEXT);
CREATE TABLE Produits (
  NProd INTEGER PRIMARY KEY, Nom TEXT, CouleurLigne INTEGER, Licence TEXT, Version TEXT);
CREATE TABLE TypeProduit (NTProd INTEGER PRIMARY KEY, Nom TEXT);
)";

// Indexes for the grid's date order and month ranges, the per-product counts, the
// customer look-ups, the search for a sale already stored and the four lists of values
// already typed (read by a seek per distinct value). VentesGrille holds all the grid needs
// to order and group its rows, in its order: the grid reads it alone, a small part of the
// file, and reads the sales' other texts only for the rows it shows. "IF NOT EXISTS": files made
// before an index was added get it when they are opened.
const char *const CreateIndexes = R"(
CREATE INDEX IF NOT EXISTS VentesDate ON Ventes (DateAchat);
CREATE INDEX IF NOT EXISTS VentesProduitDate ON Ventes (DesignationProduit, DateAchat);
CREATE INDEX IF NOT EXISTS VentesClient ON Ventes (Nom COLLATE NOCASE, Prenom COLLATE NOCASE);
CREATE INDEX IF NOT EXISTS VentesEmail ON Ventes (EmailDuClient COLLATE NOCASE);
CREATE INDEX IF NOT EXISTS VentesCivilite ON Ventes (CiviliteClient);
CREATE INDEX IF NOT EXISTS VentesMonnaieClient ON Ventes (MonnaieClient);
CREATE INDEX IF NOT EXISTS VentesVille ON Ventes (Ville);
CREATE INDEX IF NOT EXISTS VentesPays ON Ventes (Pays);
CREATE INDEX IF NOT EXISTS VentesGrille ON Ventes (DateAchat, NumVente, TypeProduit, DesignationProduit, Partenaire);
)";

// Blanks folded, as the engine keeps a statement's text apart from its first words.
QString folded(const QString &sql)
{
    return sql.simplified().remove(u';');
}

// Known index name (lower case) -> its statement as the engine stores it.
const QHash<QString, QString> &knownIndexes()
{
    static const QHash<QString, QString> indexes = [] {
        QHash<QString, QString> map;
        const QStringList statements =
            QString::fromLatin1(CreateIndexes).split(u';', Qt::SkipEmptyParts);
        for (QString statement : statements) {
            statement = folded(statement.replace(u"IF NOT EXISTS "_s, QString()));
            if (statement.isEmpty())
                continue;
            map.insert(statement.section(u' ', 2, 2).toLower(), statement);
        }
        return map;
    }();
    return indexes;
}

// The declared type of each column of a table, in order.
QStringList expectedTypes(const QString &table)
{
    const QStringList &columns = SalesDatabase::expectedColumns(table);
    QStringList types;
    for (const QString &column : columns) {
        const bool number = column == u"NumVente" || column == u"TypeProduit" ||
                            column == u"NProd" || column == u"CouleurLigne" || column == u"NTProd";
        types << (number ? u"INTEGER"_s : u"TEXT"_s);
    }
    return types;
}

} // namespace

const char *SalesSchema::createTables()
{
    return CreateTables;
}

const char *SalesSchema::createIndexes()
{
    return CreateIndexes;
}

SalesSchema::Problem SalesSchema::check(sqlite3 *db)
{
    Problem problem;
    struct Entry
    {
        QString type, name, table, sql;
    };
    QList<Entry> entries;
    {
        SqlStatement schema(db, "SELECT type, name, tbl_name, sql FROM sqlite_master");
        int code = schema.prepareCode();
        while (code == SQLITE_OK || code == SQLITE_ROW) {
            code = schema.step();
            if (code == SQLITE_ROW)
                entries.append({schema.text(0), schema.text(1), schema.text(2), schema.text(3)});
        }
        if (code != SQLITE_DONE) {
            problem.code = code;
            return problem;
        }
    }
    if (entries.isEmpty()) {
        problem.missing = true;
        return problem;
    }

    const QStringList tables = {u"Ventes"_s, u"Produits"_s, u"TypeProduit"_s};
    QStringList found;
    for (const Entry &entry : std::as_const(entries)) {
        const QString name = entry.name.toLower();
        if (entry.type == u"table") {
            // The engine's own tables (sequences, statistics) may be there.
            if (name.startsWith(u"sqlite_"))
                continue;
            const bool known = tables.contains(entry.name, Qt::CaseInsensitive);
            if (!known || !entry.sql.trimmed().startsWith(u"CREATE TABLE", Qt::CaseInsensitive)) {
                problem.what = DbText(DbMessage::ForeignTable, {entry.name});
                return problem;
            }
            found << name;
        } else if (entry.type == u"index") {
            // Indexes the engine makes itself for a unique constraint have no statement.
            if (name.startsWith(u"sqlite_autoindex_") && entry.sql.isEmpty())
                continue;
            const auto known = knownIndexes().constFind(name);
            if (known == knownIndexes().cend() ||
                folded(entry.sql).compare(*known, Qt::CaseInsensitive) != 0) {
                problem.what = DbText(DbMessage::ForeignIndex, {entry.name});
                return problem;
            }
        } else if (entry.type == u"trigger") {
            problem.what = DbText(DbMessage::HasTrigger, {entry.name});
            return problem;
        } else if (entry.type == u"view") {
            problem.what = DbText(DbMessage::HasView, {entry.name});
            return problem;
        } else {
            problem.what = DbText(DbMessage::HasUnknownObject, {entry.name});
            return problem;
        }
    }

    for (const QString &table : tables) {
        if (!found.contains(table.toLower())) {
            problem.what = DbText(DbMessage::TableMissing, {table});
            return problem;
        }
        QStringList columns;
        QStringList types;
        SqlStatement info(db,
                          QByteArray("PRAGMA table_info(" + table.toLatin1() + ")").constData());
        int code = info.prepareCode();
        while (code == SQLITE_OK || code == SQLITE_ROW) {
            code = info.step();
            if (code == SQLITE_ROW) {
                columns << info.text(1);
                types << info.text(2);
            }
        }
        if (code != SQLITE_DONE) {
            problem.code = code;
            return problem;
        }
        const QStringList &expected = SalesDatabase::expectedColumns(table);
        const QStringList expectedType = expectedTypes(table);
        bool same = columns.size() == expected.size();
        for (qsizetype i = 0; same && i < columns.size(); ++i)
            same = columns[i].compare(expected[i], Qt::CaseInsensitive) == 0 &&
                   types[i].compare(expectedType[i], Qt::CaseInsensitive) == 0;
        if (!same) {
            problem.what = DbText(DbMessage::TableColumns, {table});
            return problem;
        }
    }
    return problem;
}

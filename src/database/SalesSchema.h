#pragma once

#include "DbText.h"

struct sqlite3;

// The schema of a sales file, and the one check that a file holds exactly it: the tables
// Ventes, Produits and TypeProduit with their columns in order, the known indexes (a file
// made before an index existed may lack it), and nothing else: no other table, no view,
// no trigger, no virtual table. A file of another shape could run statements of its own
// when the program writes to it, or read wrongly: it is refused, at start as for "OPEN".
class SalesSchema
{
public:
    // The statements that make the empty tables, and the indexes ("IF NOT EXISTS").
    static const char *createTables();
    static const char *createIndexes();

    struct Problem
    {
        int code = 0;         // the engine's code when a read failed (0 when it did not)
        bool missing = false; // the file holds no table at all (a new, empty file)
        DbText what;          // empty when the schema is the sales schema
        explicit operator bool() const { return code != 0 || !what.isEmpty(); }
    };
    // Reads the file's schema through an open connection. The first read checks the key:
    // a wrong password gives the engine's code.
    static Problem check(sqlite3 *db);
};

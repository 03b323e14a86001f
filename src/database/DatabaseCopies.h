#pragma once

#include "DbFileStatus.h"

#include <QString>

// Whole sales database files: checking a file before it replaces the base, and copying one
// file into another place. A file being checked or copied from is never changed. A copy
// under the same password is the file's bytes, read under the engine's shared lock (one
// committed state, whatever another program does meanwhile); one under another password is
// one pass of the engine writing every table under the new key. Either is written beside
// the target, forced to the disk and opened with the target's password before it is
// renamed over the target: the target is never half-written.
class DatabaseCopies
{
public:
    // How far a check reads: the schema only (a copy just written), or every page too.
    enum class Depth
    {
        Schema,
        EveryPage
    };
    // Whether path is a sales database that opens with password: exactly the sales schema
    // (SalesSchema), and every page readable.
    static DbFileStatus checkSalesFile(const QString &path, const QString &password,
                                       Depth depth = Depth::EveryPage);
    // Copies the database at sourcePath (opened with sourcePassword) over targetPath, which
    // is then opened with targetPassword.
    static DbFileStatus copyFile(const QString &sourcePath, const QString &sourcePassword,
                                 const QString &targetPath, const QString &targetPassword);
};

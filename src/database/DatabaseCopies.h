#pragma once

#include "DbFileStatus.h"

#include <QString>

// Whole sales database files: checking a file before it replaces the base, and copying one
// file into another place. A file being checked or copied from is opened read-only and
// never changed. A copy goes through the engine's backup interface (a consistent copy,
// whatever another reader does meanwhile) into a file beside the target, which is renamed
// over the target only when complete: the target is never half-written.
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
    // is then opened with targetPassword. A copy given another password is proven by
    // opening it with that password before it replaces the target.
    static DbFileStatus copyFile(const QString &sourcePath, const QString &sourcePassword,
                                 const QString &targetPath, const QString &targetPassword);
};

#pragma once

#include "DbStatus.h"

#include <QString>

#include <functional>

class SalesDatabase;

// The file of a SalesDatabase as a whole, through its connection: a consistent copy, a
// replacement of the whole content, a check of every page, a new password.
class DatabaseFiles
{
public:
    explicit DatabaseFiles(SalesDatabase &database) : m_db(database) {}
    DatabaseFiles(const DatabaseFiles &) = delete;
    DatabaseFiles &operator=(const DatabaseFiles &) = delete;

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

private:
    SalesDatabase &m_db;
};

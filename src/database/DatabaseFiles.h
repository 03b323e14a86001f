#pragma once

#include "DbStatus.h"

#include <QString>

#include <functional>
#include <optional>

class Progress;
class SalesDatabase;

// The file of a SalesDatabase as a whole, through its connection: a consistent copy, a
// replacement of the whole content, a check of every page, a new password. The long steps
// take an optional Progress: they report how far they are to it and, where stopping
// leaves everything as it was, stop when it is cancelled (the result is then a failure
// whose message is DbMessage::Cancelled). They may run on another thread than the one
// that made the base, as long as nothing else uses the base meanwhile.
class DatabaseFiles
{
public:
    explicit DatabaseFiles(SalesDatabase &database) : m_db(database) {}
    DatabaseFiles(const DatabaseFiles &) = delete;
    DatabaseFiles &operator=(const DatabaseFiles &) = delete;

    // Copies the whole database, consistently, to another file (replaced when there): the
    // file's bytes, read under a lock that keeps every writer out, written beside the
    // target, forced to the disk, proven by opening the copy, then renamed over the target.
    // Can be stopped until the rename.
    DbStatus backupTo(const QString &targetPath, Progress *progress = nullptr);
    // Replaces the whole content of the base by that of another sales file, through the
    // open connection: the engine takes the file's write lock (waiting for another
    // program's change to end, or refusing while it goes on), so a program that has the
    // file open sees the old base or the new one, never a file renamed under it.
    // whileLocked runs once the lock is held, before anything changes (the safety copy: no
    // other program can write between it and the replacement); its failure stops the
    // replacement. The source is only read, opened with sourcePassword (the base's own when
    // none is given); the base keeps its password. Nothing changes on failure.
    DbStatus replaceFrom(const QString &sourcePath,
                         const std::function<DbStatus()> &whileLocked = {},
                         Progress *progress = nullptr,
                         const std::optional<QString> &sourcePassword = std::nullopt);
    // Empties the sales, as one replacement of the content (see replaceFrom): the base
    // keeps its catalogue (every table but the sales), its schema and its password.
    DbStatus emptySales(const std::function<DbStatus()> &whileLocked = {},
                        Progress *progress = nullptr);
    // Reads every page and checks the tables: a clear message for a damaged file.
    DbStatus checkIntegrity();
    // Gives the file another password, in one step: it opens afterwards with the new
    // password only, or, when the step fails, still with the old one.
    DbStatus changePassword(const QString &newPassword, Progress *progress = nullptr);

private:
    // The backup interface's copy to path (a file under a write-ahead log, or a base with
    // a change of its own pending).
    int engineCopy(const QString &path, QString &detail);

    SalesDatabase &m_db;
};

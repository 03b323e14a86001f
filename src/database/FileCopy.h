#pragma once

#include <QString>

class Progress;
class QFileDevice;
struct sqlite3;

// The file-level steps of the whole-database commands: the bytes of an open database's
// file read through the engine's own handle (so that the engine's locks on it stay whole),
// a written file forced to the disk, a finished file renamed over its target.
namespace FileCopy {

// The engine's code for a copy stopped on request (Progress::cancelled): no engine code.
inline constexpr int Cancelled = -1;

// Copies the bytes of the file of db's "main" database into target, from its start, in
// steps that report to progress (from 0 to until) and stop when it is cancelled. The caller
// holds a lock that keeps every writer out and ensures the file holds exactly the committed
// base (no change of its own pending in it, no write-ahead log). Gives the engine's code
// (SQLITE_OK), Cancelled, or SQLITE_IOERR with detail set when writing failed.
int copyMainFile(sqlite3 *db, QFileDevice &target, Progress *progress, double until,
                 QString &detail);

// Forces the file's data to the disk; false with detail set when it failed.
bool sync(QFileDevice &file, QString &detail);

// Renames from over to (atomically, on one file system), then forces the folder's entry to
// the disk; false with detail set when the rename failed.
bool renameOver(const QString &from, const QString &to, QString &detail);

} // namespace FileCopy

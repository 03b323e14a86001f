#pragma once

#include "DbResult.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

class Progress;
class SalesDatabase;

// The dated copies of the sales database written before it is emptied or replaced, in
// the folder "Sauvegardes" of the application folder: "Vente-yyyyMMdd-HHmmss.ven" (with
// "-2", "-3"... when two fall in one second). The newest ten by the time they were written
// are kept, and always the one just written, whatever the clock said when the others were
// named; other files of the folder are never touched, except the temporary files a copy
// cut short left behind.
class SafetyCopies
{
public:
    static constexpr int Kept = 10;
    static constexpr const char *FolderName = "Sauvegardes";

    explicit SafetyCopies(const QString &applicationFolder);

    QString folder() const { return m_folder; }
    // Writes a copy of the database as it is at when, checks that it is there and opens,
    // then drops the oldest copies beyond the newest ten, never the new one. Gives the
    // copy's path; an empty path when there was no file to copy. progress: see
    // DatabaseFiles::backupTo.
    DbResult<QString> write(SalesDatabase &database, const QDateTime &when,
                            Progress *progress = nullptr);
    // The copies in the folder, oldest first by the time they were written.
    QStringList copies() const;
    // After the base's password changed: gives every copy that opens with oldPassword the
    // new one, keeping its time. progress(done, count) after each copy. Gives the copies
    // that could not be changed, each with the reason.
    QList<DbText> changePassword(const QString &oldPassword, const QString &newPassword,
                                 const std::function<void(int, int)> &progress = {});

    // Removes the temporary files ("*.ven.XXXXXX") that a copy cut short left in folder.
    static void removeStaleTemporaries(const QString &folder);

private:
    void prune(const QString &kept) const;

    QString m_folder;
};

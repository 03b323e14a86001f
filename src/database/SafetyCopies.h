#pragma once

#include "DbResult.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

class SalesDatabase;

// The dated copies of the sales database written before it is emptied or replaced, in
// the folder "Sauvegardes" of the application folder: "Vente-yyyyMMdd-HHmmss.ven" (with
// "-2", "-3"... when two fall in one second). Only the last ten are kept; other files
// of the folder are never touched.
class SafetyCopies
{
public:
    static constexpr int Kept = 10;
    static constexpr const char *FolderName = "Sauvegardes";

    explicit SafetyCopies(const QString &applicationFolder);

    QString folder() const { return m_folder; }
    // Writes a copy of the database as it is at when, then drops the oldest copies beyond
    // the last ten. Gives the copy's path; an empty path when there was no file to copy.
    DbResult<QString> write(SalesDatabase &database, const QDateTime &when);
    // The copies in the folder, oldest first.
    QStringList copies() const;

private:
    void prune() const;

    QString m_folder;
};

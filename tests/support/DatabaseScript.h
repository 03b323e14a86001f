#pragma once

#include "SalesDatabase.h"
#include "SqlConnection.h"

#include <QTest>

// Runs statements on a sales database's file through a connection of its own.
inline void execOnOwnConnection(SalesDatabase &db, const char *sql)
{
    int code = 0;
    QString detail;
    const auto connection =
        SqlConnection::open(db.filePath(), SalesDatabase::defaultPassword(), false, code, detail);
    QVERIFY2(connection, qPrintable(detail));
    QCOMPARE(connection->exec(sql), 0);
}

// Runs statements as another program would (the database's own connection is closed first):
// triggers that make a save fail, rows no window would write.
inline void execOn(SalesDatabase &db, const char *sql)
{
    db.close();
    execOnOwnConnection(db, sql);
}

// The same while the database keeps its own connection open, as another program that changes
// the file while this one runs: a trigger added so is not seen by the check of the file at its
// opening, and makes the next save fail half-way.
inline void execBeside(SalesDatabase &db, const char *sql)
{
    QVERIFY(db.catalogue().types()); // the database's connection is open
    execOnOwnConnection(db, sql);
}

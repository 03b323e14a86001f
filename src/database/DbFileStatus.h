#pragma once

#include <QString>

// Outcome of a check or a copy of a whole database file: a code the caller branches on (a
// password to ask for, a file to refuse) and the words the seller reads.
struct DbFileStatus
{
    enum class Code
    {
        Ok,
        Missing,      // no such file
        NotOpened,    // another password, or no database at all: the engine cannot tell
        NotSalesBase, // a database without the sales tables
        Damaged,
        Busy,        // held by another program
        WriteFailed, // read-only place, full disk, rename refused...
    };
    Code code = Code::Ok;
    QString message;

    explicit operator bool() const { return code == Code::Ok; }
    static DbFileStatus success() { return {}; }
    static DbFileStatus failure(Code code, const QString &why) { return {code, why}; }
};

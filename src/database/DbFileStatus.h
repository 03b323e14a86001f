#pragma once

#include "DbText.h"

// Outcome of a check or a copy of a whole database file: a code the caller branches on (a
// password to ask for, a file to refuse) and the message the seller reads.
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
    DbText message;

    explicit operator bool() const { return code == Code::Ok; }
    static DbFileStatus success() { return {}; }
    static DbFileStatus failure(Code code, DbText why) { return {code, std::move(why)}; }
    static DbFileStatus failure(Code code, DbMessage id, std::vector<DbText> arguments)
    {
        return {code, DbText(id, std::move(arguments))};
    }
};

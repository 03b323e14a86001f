#pragma once

#include "DbText.h"

#include <QString>

// Outcome of a database operation. Storage never shows anything: the window that called
// decides how to show a failure's message, in its own language (DbText::text).
struct DbStatus
{
    bool ok = true;
    DbText message; // what went wrong, in words a seller understands

    explicit operator bool() const { return ok; }
    static DbStatus success() { return {}; }
    static DbStatus failure(DbText why) { return {false, std::move(why)}; }
    static DbStatus failure(DbMessage id, std::vector<DbText> arguments = {})
    {
        return {false, DbText(id, std::move(arguments))};
    }
};

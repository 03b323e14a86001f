#pragma once

#include <QString>

// Outcome of a database operation. Storage never shows anything: the window that called
// decides how to show a failure's message.
struct DbStatus
{
    bool ok = true;
    QString message; // what went wrong, in words a seller understands

    explicit operator bool() const { return ok; }
    static DbStatus success() { return {}; }
    static DbStatus failure(const QString &why) { return {false, why}; }
};

#pragma once

#include <QString>

#include <cstddef>
#include <optional>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

// A value bound to a statement's parameter: null, a whole number or a text.
using SqlValue = std::variant<std::nullptr_t, qint64, QString>;

// One prepared statement, finalised when it goes. Parameters are bound by position (from 1);
// texts travel as UTF-8, so a value is stored and matched exactly as given.
class SqlStatement
{
public:
    SqlStatement(sqlite3 *db, const char *sql);
    ~SqlStatement();
    SqlStatement(const SqlStatement &) = delete;
    SqlStatement &operator=(const SqlStatement &) = delete;

    // SQLITE_OK when the statement was prepared, else the engine's code.
    int prepareCode() const { return m_prepareCode; }

    int bind(int index, const SqlValue &value);
    // Ready to run again, with no value bound.
    void reset();
    // SQLITE_ROW while rows come, SQLITE_DONE at the end, else an error code.
    int step();

    bool isNull(int column) const;
    // A null column reads as a null text.
    QString text(int column) const;
    // The column's UTF-8 bytes, valid until the next step; a null view for a null column.
    std::string_view utf8(int column) const;
    qint64 integer(int column) const;
    std::optional<qint64> optionalInteger(int column) const;

private:
    sqlite3_stmt *m_statement = nullptr;
    int m_prepareCode = 0;
};

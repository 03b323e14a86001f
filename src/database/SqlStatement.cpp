/*
 * Wraps one prepared statement. The constructor prepares it and keeps the result code, bind, step
 * and reset drive it, and the column readers turn the current row into Qt or standard values. The
 * statement is finalised along with the object.
 */
#include "SqlStatement.h"

#include <sqlite3.h>

using namespace Qt::StringLiterals;

SqlStatement::SqlStatement(sqlite3 *db, const char *sql)
{
    m_prepareCode = sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr);
}

SqlStatement::~SqlStatement()
{
    sqlite3_finalize(m_statement);
}

int SqlStatement::bind(int index, const SqlValue &value)
{
    if (std::holds_alternative<qint64>(value))
        return sqlite3_bind_int64(m_statement, index, std::get<qint64>(value));
    if (std::holds_alternative<QString>(value)) {
        const QString &text = std::get<QString>(value);
        // A null QString binds SQL NULL and an empty one binds an empty text, so the two stay
        // apart in the file.
        if (text.isNull())
            return sqlite3_bind_null(m_statement, index);
        const QByteArray utf8 = text.toUtf8();
        // SQLITE_TRANSIENT makes the engine copy the bytes at once; this is needed because utf8 is
        // gone when the method returns.
        return sqlite3_bind_text(m_statement, index, utf8.constData(), int(utf8.size()),
                                 SQLITE_TRANSIENT);
    }
    return sqlite3_bind_null(m_statement, index);
}

void SqlStatement::reset()
{
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
}

int SqlStatement::step()
{
    return sqlite3_step(m_statement);
}

bool SqlStatement::isNull(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

QString SqlStatement::text(int column) const
{
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    if (!data)
        return {};
    const int size = sqlite3_column_bytes(m_statement, column);
    // An empty but present column gives u""_s rather than a default QString, so callers can tell
    // it from a NULL column, which gives a null QString.
    return size == 0 ? u""_s : QString::fromUtf8(data, size);
}

std::string_view SqlStatement::utf8(int column) const
{
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    if (!data)
        return {};
    return {data, std::size_t(sqlite3_column_bytes(m_statement, column))};
}

qint64 SqlStatement::integer(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

std::optional<qint64> SqlStatement::optionalInteger(int column) const
{
    if (isNull(column))
        return std::nullopt;
    return sqlite3_column_int64(m_statement, column);
}

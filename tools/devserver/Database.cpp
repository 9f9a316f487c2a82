/*
 * Wraps a SQLite connection and its prepared statements, turning failures to open, prepare, step
 * or execute into std::runtime_error. A statement is bound, stepped row by row and read by column,
 * and Reset readies it for another run. Cached statements belong to the Database; those from
 * Prepare belong to the caller and must be gone before the connection closes.
 */
#include "Database.h"

#include <sqlite3.h>
#include <stdexcept>

namespace devserver {

Statement::Statement(sqlite3* db, std::string_view sql) : _db(db)
{
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &_statement, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("SQL prepare failed: ") + sqlite3_errmsg(db));
}

Statement::~Statement() { sqlite3_finalize(_statement); }

Statement& Statement::Bind(int index, std::string_view text)
{
    // SQLITE_TRANSIENT has SQLite copy the text, so the caller's buffer need not outlive this
    // call.
    sqlite3_bind_text(_statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
}

Statement& Statement::Bind(int index, std::int64_t value)
{
    sqlite3_bind_int64(_statement, index, value);
    return *this;
}

Statement& Statement::Bind(int index, double value)
{
    sqlite3_bind_double(_statement, index, value);
    return *this;
}

Statement& Statement::BindOptional(int index, const std::optional<std::string>& text)
{
    if (text)
        return Bind(index, *text);
    sqlite3_bind_null(_statement, index);
    return *this;
}

Statement& Statement::Reset()
{
    // sqlite3_reset alone keeps the bound values, so they are cleared separately; a parameter not
    // bound again then reads as NULL.
    sqlite3_reset(_statement);
    sqlite3_clear_bindings(_statement);
    return *this;
}

bool Statement::Step()
{
    const int result = sqlite3_step(_statement);
    if (result == SQLITE_ROW)
        return true;
    if (result == SQLITE_DONE)
        return false;
    throw std::runtime_error(std::string("SQL step failed: ") + sqlite3_errmsg(_db));
}

void Statement::Run()
{
    while (Step()) {
    }
}

std::int64_t Statement::Integer(int column) const { return sqlite3_column_int64(_statement, column); }

double Statement::Real(int column) const { return sqlite3_column_double(_statement, column); }

std::string Statement::Text(int column) const { return OptionalText(column).value_or(""); }

std::optional<std::string> Statement::OptionalText(int column) const
{
    if (sqlite3_column_type(_statement, column) == SQLITE_NULL)
        return std::nullopt;
    // The length is asked for after the text, so it is that of the converted text, and embedded
    // zero bytes are kept.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_statement, column));
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(_statement, column)));
}

Database::Database(const std::string& path)
{
    if (sqlite3_open(path.c_str(), &_db) != SQLITE_OK) {
        // A failed open usually still leaves a handle, which holds the reason and must be closed;
        // the reason is copied first.
        const std::string reason = _db ? sqlite3_errmsg(_db) : "out of memory";
        sqlite3_close(_db);
        throw std::runtime_error("Cannot open database '" + path + "': " + reason);
    }
    sqlite3_busy_timeout(_db, 5000);
}

Database::~Database()
{
    _cached.clear(); // every statement goes before its connection
    sqlite3_close(_db);
}

Statement& Database::Cached(const char* sql)
{
    // The key is the pointer, not the characters, so pass a string literal. Asking again with the
    // same one resets a use still under way.
    auto& statement = _cached[sql];
    if (!statement)
        statement = std::make_unique<Statement>(_db, sql);
    return statement->Reset();
}

void Database::ResetCached()
{
    for (auto& [sql, statement] : _cached)
        statement->Reset();
}

void Database::Execute(std::string_view sql)
{
    char* error = nullptr;
    // The copy gives sqlite3_exec the terminating zero that a string_view does not promise.
    if (sqlite3_exec(_db, std::string(sql).c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string reason = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error("SQL failed: " + reason);
    }
}

} // namespace devserver

#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace devserver {

// One prepared statement; values are always bound, never spliced into the SQL text.
class Statement {
public:
    Statement(sqlite3* db, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, std::string_view text);
    Statement& Bind(int index, std::int64_t value);
    Statement& Bind(int index, double value);
    Statement& BindOptional(int index, const std::optional<std::string>& text);

    // Back to before its first row, with no values bound, to be run again.
    Statement& Reset();
    // Advances to the next row; false when there is none.
    bool Step();
    // Runs a statement that returns no rows.
    void Run();

    std::int64_t Integer(int column) const;
    double Real(int column) const;
    std::string Text(int column) const;
    std::optional<std::string> OptionalText(int column) const;

private:
    sqlite3* _db;
    sqlite3_stmt* _statement = nullptr;
};

// A SQLite database file (or ":memory:"), one connection to it. A connection is used by one
// thread at a time.
class Database {
public:
    explicit Database(const std::string& path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void Execute(std::string_view sql);
    Statement Prepare(std::string_view sql) { return Statement(_db, sql); }
    // The statement prepared once for this connection and reset for each use: the SQL of a
    // query the server runs on every request.
    Statement& Cached(const char* sql);
    // Resets every cached statement, so none holds a read of the database open.
    void ResetCached();

private:
    sqlite3* _db = nullptr;
    std::map<const char*, std::unique_ptr<Statement>> _cached;
};

// Commits when Commit is called, rolls back when it goes away without.
class Transaction {
public:
    explicit Transaction(Database& db) : _db(db) { _db.Execute("BEGIN IMMEDIATE"); }
    ~Transaction()
    {
        if (!_done)
            _db.Execute("ROLLBACK");
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit()
    {
        _db.Execute("COMMIT");
        _done = true;
    }

private:
    Database& _db;
    bool _done = false;
};

} // namespace devserver

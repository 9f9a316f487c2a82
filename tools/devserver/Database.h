#pragma once

#include <cstdint>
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

// A SQLite database file (or ":memory:").
class Database {
public:
    explicit Database(const std::string& path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void Execute(std::string_view sql);
    Statement Prepare(std::string_view sql) { return Statement(_db, sql); }

private:
    sqlite3* _db = nullptr;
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

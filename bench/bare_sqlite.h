#pragma once

#include "bench/figure.h"

#include <sqlite3.h>

#include <memory>

namespace velmark::bench {

/// A SQLite file with nothing of the program in between: what the figures are measured against.
class BareSqlite
{
public:
    using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

    explicit BareSqlite(const QString& path)
    {
        sqlite3* database = nullptr;
        sqlite3_open_v2(path.toUtf8().constData(), &database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        m_database.reset(database);
        execute("PRAGMA synchronous = NORMAL");
    }

    sqlite3* handle() const { return m_database.get(); }

    void execute(const char* sql)
    {
        require(sqlite3_exec(handle(), sql, nullptr, nullptr, nullptr) == SQLITE_OK, "a bare statement runs");
    }

    Statement prepare(const QString& sql)
    {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(handle(), sql.toUtf8().constData(), -1, &statement, nullptr);
        require(statement != nullptr, "a bare statement compiles");
        return {statement, sqlite3_finalize};
    }

private:
    std::unique_ptr<sqlite3, decltype(&sqlite3_close_v2)> m_database{nullptr, sqlite3_close_v2};
};

} // namespace velmark::bench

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

    /// The first value of the first row, as an integer.
    qint64 scalar(const QString& sql)
    {
        const Statement query = prepare(sql);
        require(sqlite3_step(query.get()) == SQLITE_ROW, "a bare query gives a row");
        return sqlite3_column_int64(query.get(), 0);
    }

    /// Steps through a query and touches every value, with the one look-up per cell that the program makes too:
    /// the leanest read of the same rows. Gives the bytes of the values, a number counting 8.
    qint64 readAll(const QString& sql)
    {
        const Statement query = prepare(sql);
        sqlite3_stmt* row = query.get();
        const int columnCount = sqlite3_column_count(row);
        qint64 bytes = 0;
        int code = SQLITE_ROW;
        while ((code = sqlite3_step(row)) == SQLITE_ROW) {
            for (int column = 0; column < columnCount; ++column) {
                sqlite3_value* cell = sqlite3_column_value(row, column);
                switch (sqlite3_value_type(cell)) {
                case SQLITE_INTEGER:
                    sqlite3_value_int64(cell);
                    bytes += 8;
                    break;
                case SQLITE_FLOAT:
                    sqlite3_value_double(cell);
                    bytes += 8;
                    break;
                case SQLITE_TEXT:
                    bytes += sqlite3_value_text(cell) ? sqlite3_value_bytes(cell) : 0;
                    break;
                case SQLITE_BLOB:
                    bytes += sqlite3_value_blob(cell) ? sqlite3_value_bytes(cell) : 0;
                    break;
                default:
                    break;
                }
            }
        }
        require(code == SQLITE_DONE, "the bare read reaches the end");
        return bytes;
    }

private:
    std::unique_ptr<sqlite3, decltype(&sqlite3_close_v2)> m_database{nullptr, sqlite3_close_v2};
};

} // namespace velmark::bench

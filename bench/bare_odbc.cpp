#include "bench/bare_odbc.h"

#include "platform/data/odbc/odbc_handle.h"

#include <QScopeGuard>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace velmark::bench {

namespace {

void check(SQLRETURN code, const char* what)
{
    require(SQL_SUCCEEDED(code), what);
}

/// Where the driver puts one column of a block of rows.
struct BoundColumn
{
    SQLSMALLINT cType = SQL_C_BINARY;
    SQLLEN width = 0;
    std::vector<char> values;
    std::vector<SQLLEN> lengths;
};

/// A block small enough that the values are still in the cache when they are touched.
constexpr std::size_t blockBytes = 512 * 1024;
constexpr std::size_t mostBlockRows = 1024;

BoundColumn describe(SQLHSTMT statement, SQLUSMALLINT number)
{
    SQLCHAR name[256];
    SQLSMALLINT nameLength = 0;
    SQLSMALLINT type = 0;
    SQLULEN size = 0;
    SQLSMALLINT digits = 0;
    SQLSMALLINT nullable = 0;
    check(SQLDescribeCol(statement, number, name, sizeof name, &nameLength, &type, &size, &digits, &nullable),
          "a bare column is described");
    BoundColumn column;
    switch (type) {
    case SQL_BIT:
        column.cType = SQL_C_BIT;
        column.width = sizeof(SQLCHAR);
        break;
    case SQL_TYPE_TIMESTAMP:
        column.cType = SQL_C_TYPE_TIMESTAMP;
        column.width = sizeof(SQL_TIMESTAMP_STRUCT);
        break;
    case SQL_TYPE_DATE:
        column.cType = SQL_C_TYPE_DATE;
        column.width = sizeof(SQL_DATE_STRUCT);
        break;
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT:
        column.cType = SQL_C_SBIGINT;
        column.width = sizeof(SQLBIGINT);
        break;
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
        column.cType = SQL_C_DOUBLE;
        column.width = sizeof(SQLDOUBLE);
        break;
    default:
        // Text, decimals and moments as the server sent them; a character may take four bytes.
        column.cType = SQL_C_BINARY;
        column.width = SQLLEN(size > 0 && size <= 8000 ? 4 * size : 65536);
        break;
    }
    return column;
}

} // namespace

BareOdbc::BareOdbc(const QString& connectionString)
{
    check(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_environment), "an ODBC environment");
    SQLSetEnvAttr(m_environment, SQL_ATTR_ODBC_VERSION, odbc::attribute(SQL_OV_ODBC3), 0);
    check(SQLAllocHandle(SQL_HANDLE_DBC, m_environment, &m_connection), "an ODBC connection");
    QByteArray text = connectionString.toUtf8();
    check(SQLDriverConnect(m_connection, nullptr, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS, nullptr, 0, nullptr,
                           SQL_DRIVER_NOPROMPT),
          "the bare connection");
}

BareOdbc::~BareOdbc()
{
    SQLDisconnect(m_connection);
    SQLFreeHandle(SQL_HANDLE_DBC, m_connection);
    SQLFreeHandle(SQL_HANDLE_ENV, m_environment);
}

qint64 BareOdbc::readAll(const QString& sql)
{
    SQLHSTMT statement = SQL_NULL_HSTMT;
    check(SQLAllocHandle(SQL_HANDLE_STMT, m_connection, &statement), "an ODBC statement");
    const auto release = qScopeGuard([statement] { SQLFreeHandle(SQL_HANDLE_STMT, statement); });
    QByteArray text = sql.toUtf8();
    check(SQLExecDirect(statement, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS), "the bare query runs");

    SQLSMALLINT columnCount = 0;
    check(SQLNumResultCols(statement, &columnCount), "the bare query has columns");
    std::vector<BoundColumn> columns;
    std::size_t rowBytes = 0;
    for (SQLUSMALLINT number = 1; number <= columnCount; ++number) {
        columns.push_back(describe(statement, number));
        rowBytes += std::size_t(columns.back().width) + sizeof(SQLLEN);
    }
    const std::size_t blockRows =
        std::clamp<std::size_t>(blockBytes / std::max<std::size_t>(rowBytes, 1), 1, mostBlockRows);
    SQLULEN fetched = 0;
    check(SQLSetStmtAttr(statement, SQL_ATTR_ROW_ARRAY_SIZE, odbc::attribute(blockRows), 0), "a block cursor");
    check(SQLSetStmtAttr(statement, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0), "a count of the rows fetched");
    for (std::size_t index = 0; index < columns.size(); ++index) {
        BoundColumn& column = columns[index];
        column.values.resize(blockRows * std::size_t(column.width));
        column.lengths.resize(blockRows);
        check(SQLBindCol(statement, SQLUSMALLINT(index + 1), column.cType, column.values.data(), column.width,
                         column.lengths.data()),
              "a bare column is bound");
    }

    qint64 bytes = 0;
    // What was read of the values, so that reading them cannot be left out.
    std::uint64_t touched = 0;
    SQLRETURN code = SQL_SUCCESS;
    while (SQL_SUCCEEDED(code = SQLFetch(statement))) {
        for (const BoundColumn& column : columns) {
            for (SQLULEN row = 0; row < fetched; ++row) {
                const SQLLEN length = column.lengths[row];
                if (length == SQL_NULL_DATA)
                    continue;
                const char* value = column.values.data() + row * std::size_t(column.width);
                if (column.cType == SQL_C_BINARY) {
                    require(length <= column.width, "a bare value fits its column");
                    // Its first byte stands for the value, whose bytes the driver has just written.
                    bytes += length;
                    touched += length > 0 ? std::uint8_t(value[0]) : 0;
                } else {
                    std::uint64_t number = 0;
                    std::memcpy(&number, value, std::min<std::size_t>(sizeof number, std::size_t(column.width)));
                    bytes += 8;
                    touched ^= number;
                }
            }
        }
    }
    require(code == SQL_NO_DATA, "the bare read reaches the end");
    m_touched = touched;
    return bytes;
}

} // namespace velmark::bench

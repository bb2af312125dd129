#pragma once

#include "bench/figure.h"

#include <cstdint>

#include <sql.h>
#include <sqlext.h>

namespace velmark::bench {

/// An ODBC connection with nothing of the program in between: what the figures on other engines are measured against.
class BareOdbc
{
public:
    explicit BareOdbc(const QString& connectionString);
    ~BareOdbc();
    Q_DISABLE_COPY_MOVE(BareOdbc)

    SQLHDBC handle() const { return m_connection; }

    /// Reads a query as fast as ODBC gives rows: a block of them at a time into arrays bound by column, numbers as
    /// numbers and everything else as the bytes that the server sent. Touches every value, and gives their bytes, a
    /// number counting 8.
    qint64 readAll(const QString& sql);

private:
    SQLHENV m_environment = SQL_NULL_HENV;
    SQLHDBC m_connection = SQL_NULL_HDBC;
    /// What the last read took of the values, so that reading them cannot be left out.
    std::uint64_t m_touched = 0;
};

} // namespace velmark::bench

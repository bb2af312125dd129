#pragma once

#include "platform/data/driver.h"

namespace velmark::test {

/// Opens a SQLite database that also understands TOP n (in subqueries too), ISNULL(a, b) and NEWID(), so that it can
/// stand in for a SQL Server or Pervasive one: `connection.setDriverFactory(openTransactSqlDriver)`.
std::unique_ptr<Driver> openTransactSqlDriver(const QString& connectionString);

} // namespace velmark::test

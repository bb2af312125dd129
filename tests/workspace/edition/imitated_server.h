#pragma once

#include "platform/data/connection.h"

namespace velmark::test {

/// Lets a SQLite database stand in for SQL Server, Pervasive or OpenEdge, whatever the connection string says.
///
/// It takes enough of their schema statements and catalogue queries for the real plugins to make and list their
/// tables, so an edition is tried on the very columns that its plugin creates. Like those engines' drivers, it does not
/// tell which table a result column comes from.
Connection::DriverFactory imitatedServer(const QString& sqliteConnectionString);

} // namespace velmark::test

#pragma once

#include "platform/data/database_error.h"
#include "platform/data/driver.h"

namespace velmark::odbc {

/// What sets one database engine apart from the others behind ODBC.
struct Engine
{
    Dialect dialect;
    /// Run once on a new connection.
    QStringList sessionSetUp;
    /// For engines whose drivers may ignore ODBC's time-out: limits the session's statements to %1 seconds.
    QString timeoutCommand;
    /// The engine has no Boolean type and uses TINYINT(1) in its place.
    bool tinyIntBooleans = false;
    /// The engine's own error numbers, where their SQLSTATE does not tell the kind.
    std::vector<std::pair<DatabaseError::Kind, QList<int>>> errorCodes;
};

/// The engine that gives this product name and version, else one that speaks standard SQL.
const Engine& engineNamed(const QString& product);

} // namespace velmark::odbc

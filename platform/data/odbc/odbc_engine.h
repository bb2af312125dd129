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
    /// Lists the columns of the table "?" that the driver calls small integers although they stand for Booleans.
    QString booleanColumnsQuery;
    /// Gives the type of the column "?" of the table "?" when it keeps a value of that kind exactly as it is written
    /// and read: "integer" or "text"; else nothing.
    QString keptValuesQuery;
    /// Gives 1 when the bytes of the session's text values are UTF-8, so that they can be taken as they come.
    QString sendsUtf8Query;
    /// A pattern for the statements after which the driver must not be asked for further results.
    QString singleResultStatements;
    /// Statements are prepared even when they have no parameters: the driver's direct execution is unsafe.
    bool prepareEveryStatement = false;
    /// The engine's SQL, in which a query that begins with SELECT is refused when a second statement follows it:
    /// a session may run batches, and a condition is pasted into queries.
    enum class Lexicon { Standard, MySql } lexicon = Lexicon::Standard;
    /// The engine's own error numbers, where their SQLSTATE does not tell the kind.
    std::vector<std::pair<DatabaseError::Kind, QList<int>>> errorCodes;
};

/// The engine that gives this product name, else one that speaks standard SQL.
const Engine& engineNamed(const QString& product);

} // namespace velmark::odbc

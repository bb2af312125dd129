#include "platform/data/odbc/odbc_session.h"

#include "platform/data/odbc/odbc_result.h"

#include <array>

namespace velmark::odbc {

Session::Session(const QString& odbcString, std::chrono::seconds loginTimeout)
{
    SQLSetConnectAttrW(m_connection.get(), SQL_ATTR_LOGIN_TIMEOUT, attribute(loginTimeout.count()), 0);
    try {
        m_connection.check(SQLDriverConnectW(m_connection.get(), nullptr, wide(odbcString), SQL_NTS, nullptr, 0,
                                             nullptr, SQL_DRIVER_NOPROMPT));
    } catch (const DatabaseError& error) {
        throw DatabaseError(DatabaseError::Kind::ConnectionLost, error.message());
    }
    m_engine = &engineNamed(info(SQL_DBMS_NAME));
    m_connection.setEngine(*m_engine);
    for (const QString& sql : m_engine->sessionSetUp)
        run(sql);
    m_sendsUtf8 = !m_engine->sendsUtf8Query.isEmpty() && isTrue(m_engine->sendsUtf8Query);
}

const Handle& Session::connection() const
{
    if (m_givenUp)
        throw DatabaseError(DatabaseError::Kind::ConnectionLost, "The connection to the database has been lost.");
    return m_connection;
}

QString Session::info(SQLUSMALLINT type) const
{
    std::array<SQLWCHAR, 512> text{};
    SQLSMALLINT length = 0;
    m_connection.check(SQLGetInfoW(m_connection.get(), type, text.data(), SQLSMALLINT(text.size()), &length));
    return fromWide(text.data());
}

void Session::limitTime(std::chrono::seconds timeout)
{
    if (m_engine->timeoutCommand.isEmpty() || m_timeLimit == timeout)
        return;
    run(m_engine->timeoutCommand.arg(timeout.count()));
    m_timeLimit = timeout;
}

void Session::begin()
{
    setAutoCommit(false);
}

void Session::commit()
{
    connection().checkExecution(SQLEndTran(SQL_HANDLE_DBC, connection().get(), SQL_COMMIT));
    try {
        setAutoCommit(true);
    } catch (const DatabaseError&) {
        // The work is stored, and must not be reported as lost. The next statement will tell of the connection.
        m_givenUp = true;
    }
}

void Session::rollback()
{
    try {
        connection().check(SQLEndTran(SQL_HANDLE_DBC, connection().get(), SQL_ROLLBACK));
        setAutoCommit(true);
    } catch (const DatabaseError&) {
        // Later statements would join a transaction that nobody is going to commit.
        m_givenUp = true;
        throw;
    }
}

void Session::run(const QString& sql)
{
    const Handle statement(SQL_HANDLE_STMT, connection(), sql);
    execute(statement, sql);
}

bool Session::isTrue(const QString& query)
{
    const Handle statement(SQL_HANDLE_STMT, connection(), query);
    execute(statement, query);
    RowStore rows;
    Result(statement).readRowByRow(rows);
    return rows.rowCount() > 0 && rows.column(0).value(0).toBool();
}

void Session::execute(const Handle& statement, const QString& sql) const
{
    if (m_engine->prepareEveryStatement) {
        statement.check(SQLPrepareW(statement.get(), wide(sql), SQL_NTS));
        statement.check(SQLExecute(statement.get()));
    } else {
        statement.check(SQLExecDirectW(statement.get(), wide(sql), SQL_NTS));
    }
}

void Session::setAutoCommit(bool on)
{
    connection().check(SQLSetConnectAttrW(connection().get(), SQL_ATTR_AUTOCOMMIT,
                                          attribute(on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF), 0));
}

} // namespace velmark::odbc

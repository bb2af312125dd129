#pragma once

#include "platform/data/odbc/odbc_engine.h"
#include "platform/data/odbc/odbc_handle.h"

#include <optional>

namespace velmark::odbc {

/// A live ODBC connection, set up for its engine, and the state that its statements share.
class Session
{
public:
    Session(const QString& odbcString, std::chrono::seconds loginTimeout);

    const Engine& engine() const { return *m_engine; }
    /// Throws once the session has been given up.
    const Handle& connection() const;
    bool sendsUtf8() const { return m_sendsUtf8; }
    QString info(SQLUSMALLINT type) const;
    /// Has the server itself limit the statements that follow, where the driver cannot be trusted to.
    void limitTime(std::chrono::seconds timeout);

    void begin();
    void commit();
    void rollback();

private:
    void run(const QString& sql);
    void execute(const Handle& statement, const QString& sql) const;
    bool isTrue(const QString& query);
    void setAutoCommit(bool on);

    Handle m_environment;
    Handle m_connection{SQL_HANDLE_DBC, m_environment};
    const Engine* m_engine = nullptr;
    std::optional<std::chrono::seconds> m_timeLimit;
    bool m_sendsUtf8 = false;
    bool m_givenUp = false;
};

} // namespace velmark::odbc

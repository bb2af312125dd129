#pragma once

#include "platform/data/database_error.h"

#include <QList>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif
#include <sql.h>
#include <sqlext.h>

namespace velmark::odbc {

struct Engine;

static_assert(sizeof(SQLWCHAR) == sizeof(QChar), "The driver manager must speak UTF-16");

/// The text as ODBC takes it, valid while the string is. ODBC does not write to it, whatever its prototypes say.
inline SQLWCHAR* wide(const QString& text)
{
    return reinterpret_cast<SQLWCHAR*>(const_cast<ushort*>(text.utf16()));
}

inline QString fromWide(const SQLWCHAR* text)
{
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(text));
}

/// A number as the value of an attribute.
inline SQLPOINTER attribute(SQLULEN value)
{
    return reinterpret_cast<SQLPOINTER>(value); // NOLINT(performance-no-int-to-ptr)
}

/// Owns an ODBC handle and turns its diagnostics into exceptions.
class Handle
{
public:
    /// A new environment.
    Handle();
    /// A connection of an environment, or a statement of a connection with the SQL that its errors will name.
    Handle(SQLSMALLINT type, const Handle& parent, QString sql = {});
    ~Handle();
    Q_DISABLE_COPY_MOVE(Handle)

    SQLHANDLE get() const { return m_handle; }
    /// Says whose error numbers this handle, and those made from it, will see.
    void setEngine(const Engine& engine) { m_engine = &engine; }

    /// Throws for a failure; false when the call had no data.
    bool check(SQLRETURN result) const;
    /// Also throws for the errors that drivers pass off as information when other statements of a batch worked.
    bool checkExecution(SQLRETURN result) const;

private:
    struct Diagnostic
    {
        QString state;
        int code = 0;
        QString message;

        bool isWarning() const { return state.startsWith("00") || state.startsWith("01"); }
    };

    QList<Diagnostic> diagnostics() const;
    DatabaseError::Kind classify(const Diagnostic& diagnostic) const;
    [[noreturn]] void fail(QList<Diagnostic> diagnostics) const;

    SQLSMALLINT m_type = SQL_HANDLE_ENV;
    SQLHANDLE m_handle = SQL_NULL_HANDLE;
    const Engine* m_engine = nullptr;
    QString m_sql;
};

} // namespace velmark::odbc

#include "platform/data/odbc/odbc_handle.h"

#include "platform/data/connection_string.h"
#include "platform/data/odbc/odbc_engine.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>

namespace velmark::odbc {

using Kind = DatabaseError::Kind;

Handle::Handle()
{
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_handle)))
        throw DatabaseError(Kind::Other, "The ODBC driver manager could not be started.");
    SQLSetEnvAttr(m_handle, SQL_ATTR_ODBC_VERSION, attribute(SQL_OV_ODBC3), 0);
}

Handle::Handle(SQLSMALLINT type, const Handle& parent, QString sql)
    : m_type(type)
    , m_engine(parent.m_engine)
    , m_sql(std::move(sql))
{
    parent.check(SQLAllocHandle(type, parent.get(), &m_handle));
}

Handle::~Handle()
{
    if (m_type == SQL_HANDLE_DBC) {
        // A connection in the middle of a transaction refuses to close.
        SQLEndTran(SQL_HANDLE_DBC, m_handle, SQL_ROLLBACK);
        SQLDisconnect(m_handle);
    }
    SQLFreeHandle(m_type, m_handle);
}

bool Handle::check(SQLRETURN result) const
{
    if (result != SQL_NO_DATA && !SQL_SUCCEEDED(result))
        fail(diagnostics());
    return result != SQL_NO_DATA;
}

bool Handle::checkExecution(SQLRETURN result) const
{
    if (result == SQL_SUCCESS_WITH_INFO) {
        const QList<Diagnostic> found = diagnostics();
        if (!std::ranges::all_of(found, &Diagnostic::isWarning))
            fail(found);
    }
    return check(result);
}

QList<Handle::Diagnostic> Handle::diagnostics() const
{
    QList<Diagnostic> found;
    for (SQLSMALLINT record = 1;; ++record) {
        std::array<SQLWCHAR, SQL_SQLSTATE_SIZE + 1> state{};
        std::array<SQLWCHAR, 4096> message{};
        SQLINTEGER code = 0;
        SQLSMALLINT length = 0;
        if (!SQL_SUCCEEDED(SQLGetDiagRecW(m_type, m_handle, record, state.data(), &code, message.data(),
                                          SQLSMALLINT(message.size() - 1), &length)))
            return found;
        found.append({fromWide(state.data()), int(code), fromWide(message.data())});
    }
}

Kind Handle::classify(const Diagnostic& diagnostic) const
{
    if (m_engine) {
        for (const auto& [kind, codes] : m_engine->errorCodes) {
            if (codes.contains(diagnostic.code))
                return kind;
        }
    }
    static constexpr std::pair<const char*, Kind> states[] = {
        {"08", Kind::ConnectionLost}, {"HYT01", Kind::ConnectionLost}, {"HYT00", Kind::Busy}, {"40001", Kind::Busy},
        {"22", Kind::Refused},        {"23", Kind::Refused},           {"44", Kind::Refused},
    };
    for (const auto& [prefix, kind] : states) {
        if (diagnostic.state.startsWith(QLatin1String(prefix)))
            return kind;
    }
    return Kind::Other;
}

void Handle::fail(QList<Diagnostic> diagnostics) const
{
    // Each layer that a message passed through has put its name in front.
    static const QRegularExpression layers(R"(^(\[[^\]]*\])+\s*)");

    std::stable_partition(diagnostics.begin(), diagnostics.end(), std::not_fn(&Diagnostic::isWarning));
    Kind kind = Kind::Other;
    QStringList messages;
    for (Diagnostic& diagnostic : diagnostics) {
        if (kind == Kind::Other)
            kind = classify(diagnostic);
        messages.append(diagnostic.message.remove(layers).trimmed());
    }
    messages.removeAll(QString());
    messages.removeDuplicates();
    if (messages.isEmpty())
        messages.append("The database driver failed without saying why.");
    throw DatabaseError(kind, ConnectionString::masked(messages.join('\n')), m_sql);
}

} // namespace velmark::odbc

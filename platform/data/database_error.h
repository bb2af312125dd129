#pragma once

#include "platform/system/error.h"

namespace velmark {

/// A failure of the database or of a dataset, with the server's message and the statement that caused it.
class DatabaseError : public Error
{
public:
    enum class Kind {
        Conflict,       ///< Someone else changed or deleted the row.
        Refused,        ///< A value does not fit its column or breaks a constraint.
        Busy,           ///< A lock or a time-out: trying again may work.
        ConnectionLost, ///< There is no connection, or none any more.
        Storage,        ///< The database is full, read-only or damaged.
        Other,
    };

    DatabaseError(Kind kind, const QString& message, QString statement = {})
        : Error(message)
        , m_kind(kind)
        , m_statement(std::move(statement))
    {}

    Kind kind() const { return m_kind; }
    const QString& statement() const { return m_statement; }

private:
    Kind m_kind;
    QString m_statement;
};

} // namespace velmark

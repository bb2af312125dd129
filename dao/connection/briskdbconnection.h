#pragma once

#include "platform/data/connection.h"

namespace velmark {

/// The program's connection to the POS database.
class TBriskDBConnection : public Connection
{
public:
    using Connection::Connection;

    QString GetConnectionStringValue(const QString& key) const;
    /// The connection string with every password masked.
    QString SafeConnectionString() const;
    bool isMSSQL() const;
};

} // namespace velmark

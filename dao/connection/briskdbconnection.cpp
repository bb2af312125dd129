#include "dao/connection/briskdbconnection.h"

#include "platform/data/connection_string.h"

namespace velmark {

QString TBriskDBConnection::GetConnectionStringValue(const QString& key) const
{
    return ConnectionString(connectionString()).valueAtAnyDepth(key);
}

QString TBriskDBConnection::SafeConnectionString() const
{
    return ConnectionString::masked(connectionString());
}

bool TBriskDBConnection::isMSSQL() const
{
    return provider().startsWith("SQLOLEDB", Qt::CaseInsensitive);
}

} // namespace velmark

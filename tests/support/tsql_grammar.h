#pragma once

#include <QStringList>

namespace velmark::test {

/// The statements that sqlfluff does not accept as Transact-SQL. It is slow to start, so give it all at once.
QStringList rejectedAsTransactSql(QStringList statements);

} // namespace velmark::test

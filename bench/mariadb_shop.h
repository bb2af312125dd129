#pragma once

#include <QString>

namespace velmark::bench {

/// The edition under which the program sees a copy of the shop on MariaDB.
QString mariaDbEdition();

/// Copies the generated shop's items, their attributes and both navigations into an empty MariaDB database, with the
/// program's support tables beside them.
void copyShopToMariaDb(const QString& sqlitePath, const QString& connectionString);

} // namespace velmark::bench

#pragma once

#include "platform/data/driver.h"

namespace velmark {

/// Connects through ODBC, translating a connection string from its OLE DB form.
std::unique_ptr<Driver> openOdbcDriver(const QString& connectionString);

QStringList installedOdbcDrivers();
QStringList odbcDataSources();

} // namespace velmark

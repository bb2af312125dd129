#pragma once

#include <QStringList>

namespace velmark::odbc {

/// The ODBC connection string for one in its OLE DB form, given the names of the installed ODBC drivers.
/// Throws a DatabaseError that names what to install when no driver fits.
QString translate(const QString& connectionString, const QStringList& installedDrivers);

} // namespace velmark::odbc

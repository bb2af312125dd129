#pragma once

#include <QString>

/// Where things live on this machine. Paths use forward slashes and have no trailing one.
namespace velmark::folders {

/// The folder of the files that ship beside the program.
QString program();
/// Lets one build serve another installation's files; an empty path means the executable's folder again.
void setProgram(const QString& path);

QString applicationData();
QString commonApplicationData();
QString programFiles();
QString desktop();
QString pictures();
QString temporary();
/// The root of drive C: on Windows; elsewhere a folder under the user's cache folder, made on demand.
QString systemDriveRoot();

/// A stored or configured path as this system spells it: a backslash separates folders everywhere.
QString fromStoredPath(const QString& path);
/// How this system compares paths.
Qt::CaseSensitivity pathCaseSensitivity();

} // namespace velmark::folders

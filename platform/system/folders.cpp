#include "platform/system/folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace velmark::folders {

namespace {
QString programOverride;
}

QString program()
{
    return programOverride.isEmpty() ? QCoreApplication::applicationDirPath() : programOverride;
}

void setProgram(const QString& path)
{
    programOverride = path;
}

QString applicationData()
{
#ifdef Q_OS_WIN
    // Qt names the roaming folder only with the application's own name appended.
    return QDir::fromNativeSeparators(qEnvironmentVariable("APPDATA"));
#else
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
#endif
}

QString commonApplicationData()
{
    return QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation).value(1);
}

QString programFiles()
{
#ifdef Q_OS_WIN
    return QDir::fromNativeSeparators(qEnvironmentVariable("ProgramFiles(x86)", qEnvironmentVariable("ProgramFiles")));
#else
    return systemDriveRoot() + "/Program Files";
#endif
}

QString desktop()
{
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

QString pictures()
{
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
}

QString temporary()
{
    return QStandardPaths::writableLocation(QStandardPaths::TempLocation);
}

QString systemDriveRoot()
{
#ifdef Q_OS_WIN
    return "C:";
#else
    const QString root = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + "/velmark/drive_c";
    QDir().mkpath(root);
    return root;
#endif
}

QString fromStoredPath(const QString& path)
{
    return QString(path).replace('\\', '/');
}

Qt::CaseSensitivity pathCaseSensitivity()
{
#ifdef Q_OS_WIN
    return Qt::CaseInsensitive;
#else
    return Qt::CaseSensitive;
#endif
}

} // namespace velmark::folders

#include "workspace/edition/user_settings.h"

#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/folders.h"

#include <QDir>

namespace velmark {

namespace {
constexpr char installationFileName[] = "config.ini";
}

UserSettings::UserSettings(const QString& editionCode)
    : m_editionCode(editionCode)
    , m_mainSection(QString("Zev VEL %1 Edition").arg(editionCode))
    , m_registry(RegistryKey(RegistryRoot::CurrentUser, R"(Software\Brisklane Limited\)" + m_mainSection))
    , m_fieldFile(GetConfigFilePath("fields.ini"))
{}

QString UserSettings::GetConfigFilePath(const QString& fileName) const
{
    const QString name = fileName.toLower();
    const QString shipped = folders::program() + '/' + name;
    if (name == installationFileName)
        return shipped;

    const QString folder = folders::applicationData() + "/Brisklane/VEL";
    if (!QDir().mkpath(folder))
        throw Error(QString("The settings folder \"%1\" cannot be created.").arg(QDir::toNativeSeparators(folder)));
    const QString path = folder + '/' + m_editionCode + '_' + name;
    if (!QFile::exists(path) && QFile::exists(shipped))
        files::write(path, files::read(shipped));
    return path;
}

QString UserSettings::GetFilterFilename(const QString& fileName) const
{
    return GetConfigFilePath(fileName.isEmpty() ? "vel_item_filter_" + m_editionCode + ".dat" : fileName);
}

SettingsStore& UserSettings::settingsFile()
{
    const QString path = GetConfigFilePath("settings.ini");
    if (!m_settingsFile)
        m_settingsFile.emplace(path);
    else if (m_settingsFile->path() != path)
        *m_settingsFile = IniFile(path);
    return *m_settingsFile;
}

IniFile UserSettings::installationFile()
{
    return IniFile(folders::program() + '/' + installationFileName);
}

} // namespace velmark

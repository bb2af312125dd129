#include "workspace/attributes/pick_lists.h"

#include "platform/system/error.h"
#include "platform/system/files.h"
#include "workspace/edition/app_log.h"
#include "workspace/edition/user_settings.h"

#include <QDir>

namespace velmark {

PickLists::PickLists(const UserSettings& settings, AppLog& log)
    : m_settings(settings)
    , m_log(log)
{}

QString PickLists::GetPickListFile(const QString& fieldName) const
{
    QString name;
    for (const QChar character : fieldName) {
        if (character < u' ' || QStringView(u"/\\:*?\"<>|").contains(character))
            name += QString::asprintf("%%%02x", character.unicode());
        else
            name += character;
    }
    return m_settings.GetConfigFilePath(name + ".list");
}

QStringList PickLists::load(const QString& fieldName) const
{
    const QString path = GetPickListFile(fieldName);
    return QFile::exists(path) ? files::readLines(path) : QStringList();
}

QStringList PickLists::LoadColumnPickList(const QString& fieldName) const
{
    QString path;
    try {
        path = GetPickListFile(fieldName);
        return load(fieldName);
    } catch (const Error& failure) {
        m_log.DebugLog("WARNING: ERROR - Unable to read: " + (path.isEmpty() ? failure.message() : path));
        return {};
    }
}

void PickLists::save(const QString& fieldName, const QStringList& entries)
{
    const QString path = GetPickListFile(fieldName);
    if (!entries.isEmpty())
        return files::writeLines(path, entries);

    if (QFile file(path); file.exists() && !file.remove())
        throw Error(QString("Cannot delete file \"%1\". %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    // A list that ships beside the program comes back in place of a missing file, but not of an empty one.
    if (QFile::exists(GetPickListFile(fieldName)))
        files::writeLines(path, {});
}

} // namespace velmark

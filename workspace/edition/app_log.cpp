#include "workspace/edition/app_log.h"

#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/folders.h"
#include "platform/ui/prompt.h"

namespace velmark {

AppLog::AppLog()
    : m_debugger("Cordane VEL", folders::desktop() + "/VEL Debug.log", true)
{}

void AppLog::DebugLog(const QString& message)
{
    try {
        m_debugger.debug(message, 1);
    } catch (const Error& failure) {
        qWarning("%s", failure.what());
    }
}

void AppLog::develErrorElseDebugLog(const QString& message)
{
    if (InDevelMode())
        prompt::error(nullptr, "ERROR", message);
    else
        DebugLog(message);
}

void AppLog::DebugFile(const QString& fileName, const QString& data, const QString& additionalData)
{
    if (!InDevelMode())
        return;
    QStringList lines = files::splitLines(data);
    if (!additionalData.isEmpty())
        lines.append(additionalData);
    try {
        files::writeLines(folders::systemDriveRoot() + '/' + fileName, lines);
    } catch (const Error& failure) {
        DebugLog(failure.message());
    }
}

} // namespace velmark

#include "dao/unit_debugger.h"

#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/folders.h"
#include "platform/system/registry.h"
#include "platform/system/switches.h"
#include "platform/ui/prompt.h"

#include <QDateTime>
#include <QDir>
#include <QOperatingSystemVersion>
#include <QRegularExpression>

namespace velmark {

namespace {

constexpr int switchLevel = 199;
constexpr int unknownVersion = 99;

int configuredLevel(const QString& appKey)
{
    const QVariant level = RegistryKey(RegistryRoot::LocalMachine, R"(SOFTWARE\Brisklane Limited\Debug)").value(appKey);
    if (level.typeId() == QMetaType::Int)
        return level.toInt();
    return TblAppDebugger::FindSwitch("debug") ? switchLevel : 0;
}

QString timeStamp()
{
    // Qt's long time format adds the time zone to the user's.
    static const QRegularExpression zone(R"(\s*[(\[]?t+[)\]]?)");
    const QLocale locale;
    const QString time = locale.timeFormat(QLocale::LongFormat).remove(zone).trimmed();
    return locale.toString(QDateTime::currentDateTime(), locale.dateFormat(QLocale::ShortFormat) + ' ' + time);
}

QString filled(const QString& format, const QStringList& arguments)
{
    // In one pass, since an argument may itself hold what looks like a placeholder.
    static const QRegularExpression placeholder(R"(%(\d+))");
    QString text;
    qsizetype done = 0;
    for (const QRegularExpressionMatch& match : placeholder.globalMatch(format)) {
        text += format.sliced(done, match.capturedStart() - done);
        text += arguments.value(match.captured(1).toInt() - 1, match.captured());
        done = match.capturedEnd();
    }
    return text + format.sliced(done);
}

} // namespace

TblAppDebugger::TblAppDebugger(const QString& appKey, const QString& logPath, bool truncateLogFile)
    : m_logFile(logPath.isEmpty() ? QString("%1/%2_debug.log").arg(folders::desktop(), appKey) : logPath)
    , m_debugLevel(configuredLevel(appKey))
{
    if (m_debugLevel <= 0)
        return;
    openLog(truncateLogFile);
    try {
        writeBanner("- " + appKey + " Debug Output BEGINNING ");
        debug("Debug mode is enabled at level " + QString::number(m_debugLevel));
        GetWindowsVersion();
    } catch (const Error&) {
        m_logFile.close(); // A log that takes no line is as good as one that did not open.
    }
}

TblAppDebugger::~TblAppDebugger()
{
    try {
        writeBanner("- Debug Output FINISHED ");
    } catch (const Error& failure) {
        qWarning("%s", failure.what());
    }
}

void TblAppDebugger::openLog(bool truncate)
{
    QDir().mkdir(QFileInfo(m_logFile).absolutePath());
    const bool append = !truncate && m_logFile.exists();
    if (!m_logFile.open(QIODevice::WriteOnly | QIODevice::Text | (append ? QIODevice::Append : QIODevice::Truncate))
        && append) {
        prompt::warning(nullptr, "Debug File In Use?",
                        "Exception during enabling of debug log: " + m_logFile.errorString()
                            + " application will continue without logging.");
    }
}

void TblAppDebugger::writeBanner(const QString& text)
{
    const QString rule(70, '-');
    for (const QString& line : {rule, text, rule})
        debug(line);
}

bool TblAppDebugger::debug(const QString& message, int level)
{
    const bool allowed = level <= m_debugLevel;
    if (!m_logFile.isOpen())
        return allowed;

    if (m_develMode)
        qDebug().noquote() << message;
    if (m_alertLevel > 0 && level == m_alertLevel)
        Prompter::current().show(nullptr, {.caption = "Debug Alert", .text = message});
    if (allowed) {
        // Flushed at once: the last lines before a crash are the ones that matter.
        if (m_logFile.write(QString("[%1] %2\n").arg(timeStamp(), message).toUtf8()) < 0 || !m_logFile.flush())
            throw Error(QString("Cannot write the debug log \"%1\". %2").arg(LogPath(), m_logFile.errorString()));
    }
    return allowed;
}

bool TblAppDebugger::debug(const QString& format, const QStringList& arguments, int level)
{
    return debug(filled(format, arguments), level);
}

int TblAppDebugger::GetWindowsVersion()
{
    const QOperatingSystemVersion version = QOperatingSystemVersion::current();
    const bool known = version.type() == QOperatingSystemVersion::Windows;
    const int major = known ? version.majorVersion() : unknownVersion;
    debug("[VERSIONINFO] OS: Windows, Version: %1.%2 ",
          {QString::number(major), QString::number(known ? version.minorVersion() : 0)});
    return major;
}

void TblAppDebugger::debugFile(const QString& fileName, const QString& content)
{
    if (DevelopmentMode())
        files::writeLines(folders::desktop() + '/' + fileName, files::splitLines(content));
}

bool TblAppDebugger::FindSwitch(const QString& name)
{
    return switches::find(name);
}

bool TblAppDebugger::DevelopmentMode()
{
    return FindSwitch("devel");
}

} // namespace velmark

#pragma once

#include <QFile>
#include <QString>

namespace velmark {

/// The levelled debug log. It touches no file unless the command line or the registry sets a level.
class TblAppDebugger
{
public:
    TblAppDebugger(const QString& appKey, const QString& logPath, bool truncateLogFile);
    ~TblAppDebugger();
    Q_DISABLE_COPY_MOVE(TblAppDebugger)

    /// Writes the line when the log is open and the level allows it; true when the level allows it.
    bool debug(const QString& message, int level = 1);

    static bool FindSwitch(const QString& name);
    static bool DevelopmentMode();

private:
    QFile m_logFile;
    int m_debugLevel = 0;
};

} // namespace velmark

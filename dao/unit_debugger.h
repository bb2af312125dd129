#pragma once

#include <QFile>
#include <QStringList>

namespace velmark {

/// The levelled debug log. It touches no file unless the command line or the registry sets a level.
class TblAppDebugger
{
public:
    /// An empty path stands for a file on the Desktop, named after the key.
    TblAppDebugger(const QString& appKey, const QString& logPath, bool truncateLogFile);
    ~TblAppDebugger();
    Q_DISABLE_COPY_MOVE(TblAppDebugger)

    /// Writes the line when the log is open and the level allows it; true when the level allows it.
    bool debug(const QString& message, int level = 1);
    /// The same for a format with the placeholders %1, %2 and so on.
    bool debug(const QString& format, const QStringList& arguments, int level = 1);
    /// Logs the system's version and returns its major number, which is 99 where there is none.
    int GetWindowsVersion();

    QString LogPath() const { return m_logFile.fileName(); }
    int DebugLevel() const { return m_debugLevel; }
    /// Does not open a log that is closed.
    void setDebugLevel(int level) { m_debugLevel = level; }
    int AlertLevel() const { return m_alertLevel; }
    /// Messages of exactly this level are also shown in a box; 0 shows none.
    void setAlertLevel(int level) { m_alertLevel = level; }

    /// In developer mode, writes a text file of this name on the Desktop.
    static void debugFile(const QString& fileName, const QString& content);
    static bool FindSwitch(const QString& name);
    static bool DevelopmentMode();

private:
    void openLog(bool truncate);
    void writeBanner(const QString& text);

    QFile m_logFile;
    int m_debugLevel = 0;
    int m_alertLevel = 0;
    bool m_develMode = DevelopmentMode();
};

} // namespace velmark

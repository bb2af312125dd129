#pragma once

#include <QStringList>

namespace velmark {

class AppLog;
class UserSettings;

/// The values that are offered for a text column, each column's in a file of its own.
class PickLists
{
public:
    PickLists(const UserSettings& settings, AppLog& log);

    /// Always in the settings folder, whatever the column is called.
    QString GetPickListFile(const QString& fieldName) const;
    QStringList load(const QString& fieldName) const;
    /// For the grid: a file that cannot be read is only logged.
    QStringList LoadColumnPickList(const QString& fieldName) const;
    void save(const QString& fieldName, const QStringList& entries);

private:
    const UserSettings& m_settings;
    AppLog& m_log;
};

} // namespace velmark

#pragma once

#include "dao/connection/briskdbconnection.h"

class QWidget;

namespace velmark {

/// The connection keeper: stores the connection string, connects with it, and runs the set-up when that fails.
class TBriskDBWizard
{
public:
    /// `owner` is the parent of the dialogs, and may be null.
    TBriskDBWizard(TBriskDBConnection& connection, QWidget* owner);

    /// Names the registry key that holds the string.
    void setAppname(const QString& name);

    bool AttemptConnection(bool configureOnFail);
    bool ConnectWithString(const QString& connectionString);
    void SaveConnectionString(const QString& connectionString);
    /// Shows the set-up window.
    void DoCheckDatabaseConnection(QWidget* formOwner = nullptr);

private:
    TBriskDBConnection& m_connection;
    QWidget* m_owner;
    QString m_appname = "undefined";
};

} // namespace velmark

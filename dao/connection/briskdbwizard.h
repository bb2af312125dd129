#pragma once

#include "dao/connection/briskdbconnection.h"
#include "platform/system/settings_store.h"

class QWidget;

namespace velmark {

/// The connection keeper: stores the connection string, connects with it, and runs the set-up when that fails.
class TBriskDBWizard
{
public:
    using TDBLogMessage = std::function<void(const QString& logMessage)>;

    /// `owner` is the parent of the dialogs, and may be null.
    TBriskDBWizard(TBriskDBConnection& connection, QWidget* owner);

    const QString& Appname() const { return m_appname; }
    /// Names the registry key that holds the string.
    void setAppname(const QString& name);
    /// Receives the trace lines, which never hold a password.
    void setOnLogMessage(TDBLogMessage handler) { m_onLogMessage = std::move(handler); }
    void setForceSQLAuthOnly(bool force) { m_forceSqlAuthOnly = force; }
    const TBriskDBConnection& DBConnection() const { return m_connection; }

    /// Connects with the stored string, or else runs the set-up: once, or until the user gives up. True when connected.
    bool AttemptConnection(bool configureOnFail);
    bool ConnectWithString(const QString& connectionString);
    /// Throws when the string cannot be stored.
    void SaveConnectionString(const QString& connectionString);
    /// Runs the wizard for SQL Server, and the plain dialog for any other provider. True when connected anew.
    bool ConfigureDatabase(QWidget* formOwner = nullptr);
    bool ShowAdvancedConfiguration(QWidget* parent = nullptr);
    /// Shows the set-up window.
    void DoCheckDatabaseConnection(QWidget* formOwner = nullptr);
    QString GetConnectionStringValue(const QString& key) const;

    QString Storage_ReadString(const QString& key, const QString& fallback = {}) const;
    int Storage_ReadInteger(const QString& key, int fallback) const;
    bool Storage_ReadBool(const QString& key, bool fallback) const;
    void Storage_WriteString(const QString& key, const QString& value, bool encrypt);
    void Storage_WriteInteger(const QString& key, int value);
    void Storage_WriteBool(const QString& key, bool value);

private:
    QString readStoredString();
    void configureUntilConnected(bool repeat);
    bool connectAndSave(const QString& connectionString, QWidget* parent);
    void LogMessage(const QString& message) const;

    TBriskDBConnection& m_connection;
    QWidget* m_owner;
    RegistryIniFile m_storage;
    QString m_appname = "undefined";
    /// The string last read from the registry or saved to it.
    QString m_rememberedString;
    /// The string last put into the connection.
    QString m_currentString;
    /// Why there is no connection, for the set-up dialogs to tell.
    QString m_problem;
    TDBLogMessage m_onLogMessage;
    bool m_forceSqlAuthOnly = false;
};

} // namespace velmark

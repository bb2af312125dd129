#include "dao/connection/briskdbwizard.h"

#include "dao/connection/form_connection_string.h"
#include "dao/connection/form_dbsetup.h"
#include "dao/connection/form_wizard_dbconfig.h"
#include "dao/connection/secrets.h"
#include "dao/connection/setup_common.h"
#include "platform/data/connection_string.h"
#include "platform/system/switches.h"
#include "platform/ui/prompt.h"

#include <QRegularExpression>

namespace velmark {

namespace {

constexpr char storedValueName[] = "Database";

/// The cipher has no checksum, so a wrong key shows only in what comes out.
bool looksLikeConnectionString(const QString& text)
{
    static const QRegularExpression shape(R"(\A[\s;]*\w[\w .:-]*=[^\x00-\x08\x0E-\x1F]*\z)");
    return text.contains(shape);
}

bool suitsWizard(const QString& connectionString)
{
    return connectionString.size() < 5 || connectionString.contains("SQLOLEDB", Qt::CaseInsensitive)
           || connectionString.contains("SQLNCLI", Qt::CaseInsensitive);
}

} // namespace

TBriskDBWizard::TBriskDBWizard(TBriskDBConnection& connection, QWidget* owner)
    : m_connection(connection)
    , m_owner(owner)
    , m_storage(RegistryKey(RegistryRoot::CurrentUser, R"(Software\Brisklane Limited)"))
{}

void TBriskDBWizard::setAppname(const QString& name)
{
    m_appname = name;
    m_rememberedString.clear();
}

bool TBriskDBWizard::AttemptConnection(bool configureOnFail)
{
    if (m_rememberedString.isEmpty())
        m_rememberedString = readStoredString();
    const QString stored = m_rememberedString;
    LogMessage("AttemptConnection() Called - Stored Connection String is: " + stored);

    if (stored.isEmpty() || !ConnectWithString(stored))
        configureUntilConnected(configureOnFail);
    if (switches::find("configuredb", "-/"))
        DoCheckDatabaseConnection();
    // Whatever the dialogs did, and whoever listens to the connection.
    return m_connection.isOpen();
}

QString TBriskDBWizard::readStoredString()
{
    QString reason = "They are damaged, or were saved under another key.";
    try {
        const QString stored = Storage_ReadString(storedValueName);
        // A damaged settings file reads as empty, which would pass for a first run.
        if (const QString damage = m_storage.problem(); !damage.isEmpty())
            reason = damage;
        else if (stored.isEmpty() || looksLikeConnectionString(stored))
            return stored;
    } catch (const Error& failure) {
        reason = failure.message();
    }
    m_problem = "The stored connection settings cannot be read. " + reason;
    LogMessage(m_problem);
    return {};
}

void TBriskDBWizard::configureUntilConnected(bool repeat)
{
    LogMessage("Connect FAILED");
    do {
        LogMessage("No connection - attempting to launch configuration");
        if (ConfigureDatabase())
            return;
    } while (repeat
             && prompt::confirm(m_owner, "Warning", "Failed to connect to database server! Try Again?",
                                QMessageBox::Warning));
}

bool TBriskDBWizard::ConnectWithString(const QString& connectionString)
{
    LogMessage("ConnectWithString: " + connectionString);
    if (m_connection.isOpen() && connectionString == m_currentString) {
        LogMessage("It appears the database is connected and already configured like this.");
        return true;
    }

    LogMessage("RECONFIGURATION - disconnecting");
    m_connection.close();
    LogMessage("SetConnectionString: " + connectionString);
    // Whoever listens to the connection runs inside open() and may call back, so everything is settled first.
    m_currentString = connectionString;
    m_problem.clear();
    m_connection.setConnectionString(connectionString);
    try {
        const WaitCursor busy;
        m_connection.open();
    } catch (const Error& failure) {
        m_problem = ConnectionString::masked(failure.message());
        LogMessage("ConnectWithString FAILED: " + m_problem);
        return false;
    }
    LogMessage("ConnectWithString SUCCESS!!");
    return true;
}

void TBriskDBWizard::SaveConnectionString(const QString& connectionString)
{
    m_rememberedString = connectionString;
    const bool needsSchema = connectionString.contains("UnifyPOS", Qt::CaseInsensitive)
                             && !connectionString.contains("defaultSchema=", Qt::CaseInsensitive);
    Storage_WriteString(storedValueName, needsSchema ? connectionString + ";defaultSchema=pub" : connectionString,
                        true);
}

bool TBriskDBWizard::ConfigureDatabase(QWidget* formOwner)
{
    LogMessage("ConfigureDatabase() Called");
    QWidget* parent = formOwner ? formOwner : m_owner;
    if (!suitsWizard(m_connection.connectionString()))
        return ShowAdvancedConfiguration(parent);

    TfrmDBWizard wizard(
        m_connection, m_problem, [this](QWidget* form) { return ShowAdvancedConfiguration(form); }, parent);
    if (m_forceSqlAuthOnly)
        wizard.forbidWindowsAuthentication();
    const int result = prompt::run(wizard);
    if (result == QDialog::Accepted)
        return connectAndSave(wizard.GetDBConnectionString(), parent);
    return result == TfrmDBWizard::ConfiguredElsewhere;
}

bool TBriskDBWizard::ShowAdvancedConfiguration(QWidget* parent)
{
    LogMessage("ShowAdvancedConfiguration() Called");
    ConnectionStringDialog dialog(m_connection, m_problem, parent);
    return prompt::run(dialog) == QDialog::Accepted && connectAndSave(dialog.connectionString(), parent);
}

/// The synchronisation service reads the stored string too, so only one that has connected is stored; until then the
/// working connection stays.
bool TBriskDBWizard::connectAndSave(const QString& connectionString, QWidget* parent)
{
    try {
        setup::TrialConnection{m_connection, connectionString};
    } catch (const Error& failure) {
        LogMessage("Trial connection FAILED: " + failure.message());
        setup::reportConnectionFailure(parent, failure.message());
        return false;
    }

    const QString previous = m_currentString;
    const bool wasOpen = m_connection.isOpen();
    // Whoever listens to the connection may have closed it again, and then it is no use either.
    if (!ConnectWithString(connectionString) || !m_connection.isOpen()) {
        if (!m_problem.isEmpty())
            setup::reportConnectionFailure(parent, m_problem);
        if (wasOpen)
            ConnectWithString(previous);
        return false;
    }
    // Settings that cannot be saved are reported, but need not keep the user from today's work.
    runGuarded([&] { SaveConnectionString(connectionString); });
    return true;
}

void TBriskDBWizard::DoCheckDatabaseConnection(QWidget* formOwner)
{
    TfrmDBSetup window(*this, formOwner ? formOwner : m_owner);
    prompt::run(window);
}

QString TBriskDBWizard::GetConnectionStringValue(const QString& key) const
{
    return m_connection.GetConnectionStringValue(key);
}

QString TBriskDBWizard::Storage_ReadString(const QString& key, const QString& fallback) const
{
    return secrets::unseal(m_storage.readString(m_appname, key, fallback));
}

int TBriskDBWizard::Storage_ReadInteger(const QString& key, int fallback) const
{
    return m_storage.readInteger(m_appname, key, fallback);
}

bool TBriskDBWizard::Storage_ReadBool(const QString& key, bool fallback) const
{
    return m_storage.readBool(m_appname, key, fallback);
}

void TBriskDBWizard::Storage_WriteString(const QString& key, const QString& value, bool encrypt)
{
    m_storage.writeString(m_appname, key, encrypt ? secrets::seal(value) : value);
}

void TBriskDBWizard::Storage_WriteInteger(const QString& key, int value)
{
    m_storage.writeInteger(m_appname, key, value);
}

void TBriskDBWizard::Storage_WriteBool(const QString& key, bool value)
{
    m_storage.writeBool(m_appname, key, value);
}

void TBriskDBWizard::LogMessage(const QString& message) const
{
    if (m_onLogMessage)
        m_onLogMessage(ConnectionString::masked(message));
}

} // namespace velmark

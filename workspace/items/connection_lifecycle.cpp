#include "workspace/items/connection_lifecycle.h"

#include "dao/unit_XMLUtils.h"
#include "platform/data/values.h"
#include "platform/ui/prompt.h"
#include "workspace/edition/app_context.h"
#include "workspace/edition/configuration_properties.h"
#include "workspace/edition/edition_in_use.h"
#include "workspace/items/column_catalog.h"
#include "workspace/navigation/navigation.h"

#include <QScopedValueRollback>

namespace velmark {

ConnectionLifecycle::ConnectionLifecycle(AppContext& context, DataSet& items, ColumnCatalog& catalog,
                                         Navigation& navigation, QWidget* window)
    : m_context(context)
    , m_items(items)
    , m_catalog(catalog)
    , m_navigation(navigation)
    , m_window(window)
    , m_keeper(context.connection, window)
{
    const QString instance = UserSettings::installationFile().readString("Settings", "InstanceName");
    m_keeper.setAppname(editionInUse::connectionName(context.traits(), instance));
    connect(&context.connection, &Connection::afterConnect, this, guarded([this] { DBConnectionAfterConnect(); }));
    connect(&context.connection, &Connection::afterDisconnect, this,
            guarded([this] { DBConnectionAfterDisconnect(); }));
}

void ConnectionLifecycle::start()
{
    m_keeper.AttemptConnection(true);
}

void ConnectionLifecycle::ConfigureDatabase()
{
    m_keeper.DoCheckDatabaseConnection();
}

bool ConnectionLifecycle::DBConnectionIsWorking()
{
    if (m_context.connection.isOpen() && m_context.DoCommand(m_context.DAO.connectionPresentSQL()))
        return true;
    if (m_initialising) {
        // A connection that breaks as soon as it is made would be made again for ever.
        m_context.connection.close();
        prompt::error(m_window, "Database Error", "The connection to the database was lost again at once.");
        return false;
    }

    m_context.DebugLog("DBConnectionIsWorking: database connetion is broken! Trying to reconnect..");
    m_context.connection.close();
    if (m_keeper.AttemptConnection(true)) {
        m_context.DebugLog("DBConnectionIsWorking: DB Connection reconnect was successful!!");
    } else {
        m_context.DebugLog("DBConnectionIsWorking: DB Connection is NOT working.. terminating!");
        giveUp();
    }
    return false;
}

/// Ends the program, unless that would take the user's edits with it.
void ConnectionLifecycle::giveUp()
{
    m_context.connection.close();
    if (m_items.pendingCount() == 0)
        emit terminated();
}

void ConnectionLifecycle::DBConnectionAfterDisconnect()
{
    m_items.checkBrowseMode();
    if (m_items.pendingCount() == 0)
        m_items.close();
    m_navigation.lists().close();
    m_catalog.setTableFieldFinderState(false);
    emit disconnected();
}

void ConnectionLifecycle::DBConnectionAfterConnect()
{
    const QScopedValueRollback initialising(m_initialising, true);
    if (!settlePendingEdits())
        return m_context.connection.close();
    if (!CheckConfigurationProperties(m_context, m_window))
        return giveUp();
    setUpDatabase();
    if (!loadNavigation())
        return giveUp();
    runEditionCommands();

    m_context.DebugLog("DBConnectionAfterConnect: configureItemNavigation");
    try {
        m_navigation.configureItemNavigation();
    } catch (const Error& failure) {
        m_context.log.develErrorElseDebugLog("DBINIT failure configureItemNavigation: " + failure.message());
    }

    m_context.DebugLog("DBConnectionAfterConnect: SQL_INSERT_ITEM");
    if (const QString& insert = m_context.config().InsertQuery; !m_context.DoCommand(insert))
        m_context.log.develErrorElseDebugLog("WARNING: insert query FAILED?! Query was: " + insert);
    if (m_context.traits().storeRows)
        EnsureCREAdditionalInfoRows();

    m_catalog.discoverActiveFlag();
    emit connected();
}

/// False when the user would rather keep edits that belong to another database.
bool ConnectionLifecycle::settlePendingEdits()
{
    const QString database = m_context.connection.SafeConnectionString();
    if (m_items.pendingCount() > 0 && database != m_database) {
        const bool discard = prompt::confirm(m_window, "Updates are pending",
                                             "Changes are pending for the database that you were connected to, and "
                                             "cannot be applied to another one.\n\nDiscard them and continue?",
                                             QMessageBox::Warning);
        if (!discard)
            return false;
        m_items.close();
    }
    m_database = database;
    return true;
}

void ConnectionLifecycle::setUpDatabase()
{
    try {
        m_context.DebugLog("DBConnectionAfterConnect: doing reconfigure");
        m_context.DAO.reconfigure(m_context.connection);
        if (const QString heir = m_context.traits().version11Edition;
            !heir.isEmpty() && m_context.DAO.GetTGSVersion() > 10) {
            m_context.DebugLog("TGSv11 workaround in effect !");
            m_context.edition.LoadEditionConfig(heir);
        }
        m_context.DebugLog("DBConnectionAfterConnect: CreateSyncDatabaseTables");
        m_context.DAO.CreateSyncDatabaseTables({}, {}, false, false);
        m_context.DebugLog("DBConnectionAfterConnect: DID CreateSyncDatabaseTables");
        m_context.DAO.reloadTables();
        m_catalog.setTableFieldFinderState(true);
    } catch (const Error& failure) {
        m_context.DebugLog("EXCEPTION/ERROR During DB init: " + failure.message());
    }
}

bool ConnectionLifecycle::loadNavigation()
{
    try {
        m_navigation.loadNavFields();
    } catch (const Error& failure) {
        prompt::error(m_window, "Fatal Navigation Configuration Error", failure.message());
        return false;
    }
    m_navigation.loadNavigationSystemList();
    return true;
}

void ConnectionLifecycle::runEditionCommands()
{
    try {
        for (const QDomElement& command : ChildElements(m_context.edition.eleEdition(), "COMMAND")) {
            const QString type = GetAttrUpper(command, "TYPE");
            if (type == "PRE")
                m_context.DoCommand(m_context.edition.TransformFieldTokens(GetElementText(command)));
            else if (type == "UPDATE")
                copyIntoAttributes(GetElementText(command));
        }
    } catch (const Error& failure) {
        m_context.DebugLog("ERROR running the edition's commands: " + failure.message());
    }
}

/// The query gives the attribute table's key and, as its second column, the attribute to fill.
void ConnectionLifecycle::copyIntoAttributes(const QString& query)
{
    DataSet rows(m_context.connection, query);
    rows.open();
    if (rows.isEmpty())
        return;
    if (rows.fieldCount() < 2)
        throw Error("An UPDATE command must give two columns: " + query);

    const TAPPConfig& config = m_context.config();
    const Field& attribute = rows.field(1);
    const Field& key = rows[config.PrimaryKey];
    for (const Record& row : rows.records()) {
        // Read as 0, a text would match every text key on MySQL.
        const std::optional<qint64> id = values::parseInteger(row.text(key));
        if (!id)
            throw Error("An UPDATE command must give whole numbers as keys: " + query);
        m_context.DoCommand(QString("UPDATE %1 SET %2=%3 WHERE %4=%5")
                                .arg(config.PrimaryTable, attribute.name(),
                                     m_context.DAO.escapeString(row.text(attribute)), config.PrimaryKey,
                                     QString::number(*id)));
    }
}

void ConnectionLifecycle::EnsureCREAdditionalInfoRows()
{
    try {
        const qint64 store = m_context.connection
                                 .scalar("SELECT Store_ID FROM User_Defined WHERE ud_id ='TALVERN' AND "
                                         "Description = 'BRISKLANEENABLED' AND type = 1")
                                 .toLongLong();
        if (store <= 0)
            return m_context.DebugLog("FATAL ERROR: No Web Enabled Store Located");
        m_context.DoCommand(QString("INSERT INTO Inventory_AdditionalInfo (ItemNum,Store_ID) SELECT ItemNum,%1 FROM "
                                    "Inventory WHERE Store_ID=%1 AND ItemNum NOT IN (SELECT ItemNum FROM "
                                    "Inventory_AdditionalInfo WHERE Store_ID=%1)")
                                .arg(store));
    } catch (const Error& failure) {
        m_context.log.develErrorElseDebugLog(failure.message());
    }
}

} // namespace velmark

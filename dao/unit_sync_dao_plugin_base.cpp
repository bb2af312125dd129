#include "dao/unit_sync_dao_plugin_base.h"

#include "dao/plugins/sql_text.h"
#include "platform/data/connection_string.h"

#include <QRegularExpression>

namespace velmark {

QString normalizeName(const QString& text)
{
    static const QRegularExpression others("[^0-9A-Za-z]");
    return QString(text).remove(others).toLower();
}

QString crc32Hex(const QString& text)
{
    quint32 crc = 0xFFFFFFFF;
    for (const char byte : text.toUtf8()) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (crc & 1 ? 0xEDB88320 : 0);
    }
    return QString::number(~crc, 16).toUpper().rightJustified(8, '0');
}

TBriskSyncDAOPluginBase::TBriskSyncDAOPluginBase(Connection& connection, TblAppDebugger* debugger,
                                                 TBriskSyncDAOFuncExists tableExists)
    : m_connection(connection)
    , m_debugger(debugger)
    , m_tableExists(std::move(tableExists))
{}

QString TBriskSyncDAOPluginBase::connectionStringValue(const QString& key) const
{
    const ConnectionString text(m_connection.connectionString());
    for (const auto& [name, value] : text.pairs()) {
        if (name.endsWith(key, Qt::CaseInsensitive))
            return value;
    }
    return {};
}

// Statements and logging.

bool TBriskSyncDAOPluginBase::execute(const QString& query, bool loggingEnabled)
{
    if (loggingEnabled)
        DebugNamed("Executing " + query);
    executeWith(query, {});
    if (loggingEnabled)
        Debug("Executed OK");
    return true;
}

bool TBriskSyncDAOPluginBase::tryExecute(const QString& query, bool loggingEnabled)
{
    try {
        return execute(query, loggingEnabled);
    } catch (const Error& error) {
        DebugNamed("tryExecute FAILED but continuing anyway, error was: " + error.message());
        m_lastFailure = error.message();
        return false;
    }
}

qint64 TBriskSyncDAOPluginBase::executeWith(const QString& statement, const Parameters& parameters)
{
    return m_connection.execute(statement, parameters, std::chrono::seconds(getDefaultCommandTimeout()));
}

QStringList TBriskSyncDAOPluginBase::columnValues(const QString& query, const QString& columnName)
{
    DataSet rows(m_connection, query);
    rows.open();
    QStringList texts;
    for (const Record& row : rows.records())
        texts.append(row.text(columnName));
    return texts;
}

void TBriskSyncDAOPluginBase::Debug(const QString& message) const
{
    try {
        if (m_debugger)
            m_debugger->debug(message);
    } catch (const Error& error) {
        // A log that cannot be written must not make a statement that succeeded look as if it failed.
        qWarning("%s", error.what());
    }
}

void TBriskSyncDAOPluginBase::DebugNamed(const QString& message) const
{
    Debug(QString("[%1]: %2").arg(myName(), message));
}

void TBriskSyncDAOPluginBase::Log(const QString& message, const QColor& colour) const
{
    if (m_logger)
        m_logger(QString("%1 Plugin: %2").arg(myName(), message), colour);
}

bool TBriskSyncDAOPluginBase::attemptOrDebug(const QString& failureText, const std::function<void()>& step) const
{
    try {
        step();
        return true;
    } catch (const Error& error) {
        Debug(failureText + error.message());
        return false;
    }
}

bool TBriskSyncDAOPluginBase::attemptOrLog(const QString& failureText, const QColor& colour,
                                           const std::function<void()>& step) const
{
    try {
        step();
        return true;
    } catch (const Error& error) {
        Log(failureText + error.message(), colour);
        return false;
    }
}

// The dialect.

QString TBriskSyncDAOPluginBase::escapeString(const QString& text) const
{
    return sql::enclosed(text, '\'', '\'');
}

QString TBriskSyncDAOPluginBase::identifier(const QString& name) const
{
    return sql::isPlainIdentifier(name) ? name : escapeColumnName(name);
}

QString TBriskSyncDAOPluginBase::literalList(const QStringList& texts) const
{
    QStringList literals;
    for (const QString& text : texts)
        literals.append(escapeString(text));
    return literals.join(',');
}

QString TBriskSyncDAOPluginBase::formatDate(const QDateTime& date) const
{
    return escapeString(date.toString("yyyy-MM-dd HH:mm:ss"));
}

QString TBriskSyncDAOPluginBase::concatenate(const QStringList& expressions) const
{
    return '(' + expressions.join(" + ") + ')';
}

QString TBriskSyncDAOPluginBase::columnLengthSQL(const QString& columnName) const
{
    return "LEN(CONVERT(nvarchar," + columnName + "))";
}

// Tables and columns.

QString TBriskSyncDAOPluginBase::createTableSQL(const TableDefinition& table) const
{
    const QString schema = table.schema.isEmpty() ? QString() : table.schema + '.';
    return QString("CREATE TABLE %1%2 (%3)").arg(schema, escapeTableName(table.name), table.columns);
}

bool TBriskSyncDAOPluginBase::createIfMissing(const TableDefinition& table)
{
    if (TableExists(table.name))
        return true;
    const bool created = tryExecute(createTableSQL(table));
    if (!table.primaryKey.isEmpty())
        addPrimaryKey(table.name, table.primaryKey);
    addIndexes(table);
    return created;
}

void TBriskSyncDAOPluginBase::addIndexes(const TableDefinition& table)
{
    for (const IndexDefinition& index : table.indexes)
        addIndex(table.name, index.name, index.keys, index.unique);
}

bool TBriskSyncDAOPluginBase::addColumnIfMissing(const QString& tableName, const ColumnDefinition& column)
{
    return tryExecute(
        QString("ALTER TABLE %1 ADD %2 %3").arg(identifier(tableName), identifier(column.name), column.type));
}

void TBriskSyncDAOPluginBase::addColumnsIfMissing(const QString& tableName,
                                                  const std::vector<ColumnDefinition>& columns)
{
    for (const ColumnDefinition& column : columns)
        addColumnIfMissing(tableName, column);
}

void TBriskSyncDAOPluginBase::addNavigationColumns(const QString& type)
{
    for (const char* level : {"CategoryID", "DepartmentID"})
        addColumnIfMissing(VELTableName(), {type + level, "int NOT NULL DEFAULT 0"});
}

bool TBriskSyncDAOPluginBase::DropTable(const QString& tableName)
{
    return tryExecute("DROP TABLE " + escapeTableName(tableName));
}

bool TBriskSyncDAOPluginBase::fieldIsInTable(const QString& fieldName, const QString& tableName)
{
    return columnValues(getTableColumnsSQL(tableName), "name").contains(fieldName, Qt::CaseInsensitive);
}

bool TBriskSyncDAOPluginBase::addColumn(const QString& tableName, const QString& columnName, const QString& columnType,
                                        bool /*nullable*/)
{
    return execute(QString("ALTER TABLE %1 ADD %2 %3 NULL")
                       .arg(escapeTableName(tableName), escapeColumnName(columnName), columnType));
}

bool TBriskSyncDAOPluginBase::dropColumn(const QString& tableName, const QString& columnName)
{
    return execute(
        QString("ALTER TABLE %1 DROP COLUMN %2").arg(escapeTableName(tableName), escapeColumnName(columnName)));
}

QString TBriskSyncDAOPluginBase::formatInternalTableName(const QString& tableName, const QString& profileName) const
{
    return QString("Zev%1_%2").arg(normalizeName(profileName), normalizeName(tableName));
}

bool TBriskSyncDAOPluginBase::loadSelectQuery(const QString& /*qualifiedChecksumField*/, const QString& /*cacheTable*/,
                                              QString& /*sql*/, TBriskSelectQueryType /*type*/) const
{
    return false;
}

// Web orders and their mail.

bool TBriskSyncDAOPluginBase::insertWebOrder(const TBrisklaneWebOrder& order)
{
    Log("Preparing to insert weborder...");
    try {
        const bool inserted = insertExchangeRow(order) > 0;
        if (order.SendThankYouEmail) {
            executeWith(getThankYouMailSQL(order), {});
            Log("Mail Engine Integration is enabled.. scheduling thank you email");
        } else {
            Log("Mail Engine Integration is DISABLED");
        }
        return inserted;
    } catch (const Error& error) {
        Log("insertWeborder: " + error.message(), errorColour);
        return false;
    }
}

qint64 TBriskSyncDAOPluginBase::insertExchangeRow(const TBrisklaneWebOrder& order)
{
    return executeWith("INSERT INTO Exchange (Comment,Data,ProcessorCode,DateCreated,LastUpdated,Status) "
                       "VALUES (:Comment,:Data,:ProcessorCode,:DateCreated,:LastUpdated, 0)",
                       {{"Comment", order.Number},
                        {"Data", exchangeData(order.Data)},
                        {"ProcessorCode", "BriskOrb"},
                        {"DateCreated", order.Date},
                        {"LastUpdated", order.Date}});
}

QString TBriskSyncDAOPluginBase::getThankYouMailSQL(const TBrisklaneWebOrder& /*order*/) const
{
    return queueThankYouMailSQL("@@IDENTITY");
}

QString TBriskSyncDAOPluginBase::queueThankYouMailSQL(const QString& orderId, const QString& join) const
{
    const QDateTime now = QDateTime::currentDateTime();
    return QString(R"(
        INSERT INTO briskorb_mailer (mailto, mailweborder, mailtemplate, mailcreated, maillastretry, mailvariables,
            maillasthandler, maillaststatus, mailretries)
        SELECT '', %1, templatefile, %2, %3, '', 0, 0, 0
        FROM %4 %5
        WHERE templatefile LIKE 'thankyou%')")
        .arg(orderId, formatDate(now), formatDate(now.addDays(-1)),
             escapeTableName(getTableName("briskorb_mailertemplates")), join);
}

QString TBriskSyncDAOPluginBase::insertZevMailSQL(const QString& /*templateName*/, int /*webOrderId*/,
                                                  const QString& /*toEmail*/, const QString& /*engineVars*/) const
{
    return {};
}

QString TBriskSyncDAOPluginBase::getMailerQuerySQL() const
{
    const QDateTime now = QDateTime::currentDateTime();
    return QString(R"(
        SELECT briskorb_mailer.*, Exchange.ID, Exchange.Comment, Exchange.Data
        FROM %1 INNER JOIN %2 ON mailweborder = Exchange.ID
        WHERE (maillastretry IS NULL OR maillastretry < %3) AND mailretries < :NumRetries
            AND maillaststatus < :Status AND mailcreated > %4
        ORDER BY mailcreated DESC)")
        .arg(withNoLock("briskorb_mailer"), withNoLock("Exchange"), formatDate(now), formatDate(now.addDays(-7)));
}

QString TBriskSyncDAOPluginBase::GetWebOrderDetailColumnSQL(const QString& tableName) const
{
    return QString("%1.ItemID AS OrderItemID, %1.quantity AS OrderItemQuantity, "
                   "%1.description AS OrderItemDescription, %1.price AS OrderItemPrice, ")
        .arg(tableName);
}

QString TBriskSyncDAOPluginBase::getPackingListItemsSQLByExchangeID(const QString& exchangeId,
                                                                    const QString& orderByClause) const
{
    const QString query = R"(
        SELECT COALESCE(Item.ItemLookupCode, '?') AS ItemLookupCode, %1 Item.Description AS ItemDescription, Item.*,
            Item.Quantity AS ItemQuantity, vel.*
        FROM brisklane_weborderdetail
            LEFT JOIN Item ON Item.ID = brisklane_weborderdetail.itemid
            LEFT JOIN briskorb_veltable vel ON vel.ItemID = Item.ID
        WHERE weborderid=%2)";
    return sql::ordered(query.arg(GetWebOrderDetailColumnSQL("brisklane_weborderdetail"), sql::wholeNumber(exchangeId)),
                        orderByClause);
}

} // namespace velmark

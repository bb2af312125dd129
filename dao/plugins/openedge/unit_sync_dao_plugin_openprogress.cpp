#include "dao/plugins/openedge/unit_sync_dao_plugin_openprogress.h"

#include "dao/plugins/openedge/openedge_tables.h"
#include "dao/plugins/sql_text.h"

#include <algorithm>

namespace velmark {
namespace {

/// The date and time at their face value, to the nearest second.
qint64 unixSeconds(const QDateTime& date)
{
    return qRound64(QDateTime(date.date(), date.time(), Qt::UTC).toMSecsSinceEpoch() / 1000.0);
}

/// The POS keeps sub-department numbers right-aligned.
QString padLeft(const QString& subDepartment)
{
    return subDepartment.rightJustified(3);
}

} // namespace

// The dialect.

QString TBriskSyncDAOPluginOpenProgress::escapeTableName(const QString& tableName) const
{
    return std::ranges::all_of(tableName.split('.'), sql::isPlainIdentifier) ? tableName : escapeColumnName(tableName);
}

QString TBriskSyncDAOPluginOpenProgress::escapeColumnName(const QString& columnName) const
{
    return sql::enclosed(columnName, '"', '"');
}

QString TBriskSyncDAOPluginOpenProgress::formatDate(const QDateTime& date) const
{
    return QString::number(unixSeconds(date));
}

QString TBriskSyncDAOPluginOpenProgress::concatenate(const QStringList& expressions) const
{
    return '(' + expressions.join(" || ") + ')';
}

bool TBriskSyncDAOPluginOpenProgress::GetTableNames(QStringList& tableList)
{
    tableList = columnValues("SELECT TBL FROM sysprogress.systables WHERE owner='Pub'", "TBL");
    return true;
}

QString TBriskSyncDAOPluginOpenProgress::getTablesColumnsSQL(const QStringList& tableNames)
{
    const QString xtype = sql::caseOf("COLTYPE",
                                      {{"'integer'", sql::caseOf("COL_SUBTYPE", {{"5", "59"}}, "52")},
                                       {"'numeric'", "59"},
                                       {"'float'", "62"},
                                       {"'varchar'", "231"},
                                       {"'bigint'", "127"},
                                       {"'lvarchar'", "99"},
                                       {"'date'", "61"},
                                       {"'bit'", "104"}},
                                      "0");
    const QString typeWord = sql::caseOf("COLTYPE",
                                         {{"'integer', 'numeric', 'bigint'", "'Integer'"},
                                          {"'float'", "'Float'"},
                                          {"'varchar'", "'String'"},
                                          {"'lvarchar'", "'Text'"},
                                          {"'date'", "'DateTime'"},
                                          {"'bit'", "'Boolean'"}},
                                         "'Unknown'");
    return QString(R"(
        SELECT COL AS "name", WIDTH AS "Length", TBL AS "table_name", %1 AS "xtype", %2 AS "type"
        FROM sysprogress.SYSCOLUMNS_FULL
        WHERE TBL IN (%3))")
        .arg(xtype, typeWord, literalList(tableNames));
}

TBriskDAOAttributeTypes TBriskSyncDAOPluginOpenProgress::getAttributeTypes() const
{
    return {"bit", "varchar(255)", "integer", "date", "float"};
}

// Schema changes.

bool TBriskSyncDAOPluginOpenProgress::addColumn(const QString& tableName, const QString& columnName,
                                                const QString& columnType, bool /*nullable*/)
{
    return execute(QString("ALTER TABLE %1 ADD COLUMN %2 %3 NULL")
                       .arg(escapeTableName(tableName), escapeColumnName(columnName), columnType));
}

bool TBriskSyncDAOPluginOpenProgress::hasPrimaryKey(const QString& tableName)
{
    return !columnValues("CALL psp_indexes(," + escapeString(tableName) + ");", "INDEX_NAME").isEmpty();
}

bool TBriskSyncDAOPluginOpenProgress::addIndex(const QString& tableName, const QString& indexName, const QString& keys,
                                               bool /*unique*/)
{
    return tryExecute(QString("CREATE INDEX %1 ON %2(%3)")
                          .arg(escapeColumnName("PK_" + (tableName + '_' + indexName).toLower()),
                               escapeTableName(tableName), escapeColumnName(keys)));
}

void TBriskSyncDAOPluginOpenProgress::executeUnlessExists(const QString& statement, const QString& failureText)
{
    try {
        execute(statement);
    } catch (const Error& error) {
        if (!error.message().contains("already exist"))
            Log(failureText + error.message());
    }
}

void TBriskSyncDAOPluginOpenProgress::createSequence(const QString& tableName)
{
    const QString sequence = escapeTableName(tableName + "_seq");
    Log("Creating sequence " + sequence);
    executeUnlessExists("CREATE SEQUENCE " + sequence + " START WITH 0, INCREMENT BY 1, NOCYCLE",
                        "Exception whilst creating sequence ");
    Log("Updating permission on sequence ..");
    executeUnlessExists("GRANT UPDATE ON SEQUENCE " + sequence + " TO pub", "Exception whilst granting sequence ");
    Log("Creating AutoInc Trigger for " + tableName);
    executeUnlessExists(openedge::keyTrigger.arg(tableName), "Exception whilst creating trigger: ");
}

void TBriskSyncDAOPluginOpenProgress::createWithSequence(const openedge::Table& table)
{
    execute(table.create);
    createSequence(table.name);
}

/// Makes the table when it is missing, and tries its sequence every time.
void TBriskSyncDAOPluginOpenProgress::ensureTable(const openedge::Table& table)
{
    try {
        if (!TableExists(table.name)) {
            Log("Creating " + table.name + " Table");
            execute(table.create);
        }
        createSequence(table.name);
    } catch (const Error& error) {
        Log("Creating " + error.message() + " Table");
    }
}

// The support tables.

bool TBriskSyncDAOPluginOpenProgress::CreateSyncDatabaseTables(const QString& /*imageDetailTable*/,
                                                               const QString& /*departmentTableName*/, bool /*verbose*/,
                                                               bool /*debugLogging*/)
{
    attemptOrLog("Exception during creation of Quendor table..", progressColour, [this] {
        if (!TableExists(openedge::quendor.name)) {
            Log("Creating Quendor table..");
            execute(openedge::quendor.create);
        }
    });
    attemptOrLog("Exception during creation of ZevMail table..", progressColour, [this] { createZevMailTables(); });
    attemptOrLog("Exception during creation of VEL table..", progressColour, [this] { CreateVelTable(); });
    return attemptOrLog("Exception encountered during main DB routines: ", progressColour, [this] {
        if (!TableExists(openedge::debugLog.name))
            execute(openedge::debugLog.create);
        if (!TableExists(openedge::exchange.name)) {
            Log("Creating Exchange table...");
            execute(openedge::exchange.create);
            Log("Exchange table created OK ");
        }
    });
}

void TBriskSyncDAOPluginOpenProgress::createZevMailTables()
{
    if (!TableExists(openedge::mailer.name)) {
        Log("Creating ZevMail table..");
        createWithSequence(openedge::mailer);
        Log("Created ZevMail table OK");
    }
    if (!TableExists(openedge::mailerTemplates.name)) {
        Log("Creating ZevMail Templates table");
        createWithSequence(openedge::mailerTemplates);
        Log("Created ZevMail Templates table OK");
    }
}

void TBriskSyncDAOPluginOpenProgress::CreateVelTable()
{
    const auto create = [this](const openedge::Table& table) {
        if (!TableExists(table.name))
            attemptOrLog("Failed to create VEL table: ", progressColour, [&] { createWithSequence(table); });
    };
    create(openedge::attributes);
    for (const QString& column : openedge::laterAttributeColumns)
        tryExecute("ALTER TABLE PUB.BriskOrb_VELTable ADD " + column);
    create(openedge::images);
    create(openedge::vouchers);
    attemptOrLog("Failed to populate VEL table: ", progressColour, [this] {
        execute(R"(
            INSERT INTO BriskOrb_VELTable (ItemNum, Descrpt, PackNum)
            SELECT Item.ItemNum, Item.Descrpt, Item.PackNum
            FROM Item LEFT JOIN BriskOrb_VELTable v ON v.PackNum = Item.PackNum AND v.ItemNum = Item.ItemNum
            WHERE v.ItemID IS NULL)");
    });
    for (const openedge::Table& table : openedge::catalogueTables)
        ensureTable(table);
}

// The hooks.

void TBriskSyncDAOPluginOpenProgress::DoVelBeforeLoadItems()
{
    attemptOrLog("ERROR Updating VEL records : ", errorColour, [this] {
        DataSet items(connection(), R"(
            SELECT v.ItemID, Item.Descrpt AS NewDescrpt, v.Descrpt AS OldDescrpt,
                Item.SubDeptNum AS NewSubDeptNum, v.SubDeptNum AS OldSubDeptNum, v.SubDeptNumChanged,
                Item.DeptNum AS NewDeptNum, v.DeptNum AS OldDeptNum, v.DeptNumChanged
            FROM Item INNER JOIN BriskOrb_VELTable v ON v.itemnum = Item.itemnum AND v.packnum = Item.packnum
            WHERE Item.Descrpt != v.Descrpt OR Item.SubDeptNum != v.SubDeptNum OR Item.DeptNum != v.DeptNum)");
        items.open();
        for (const Record& item : items.records())
            attemptOrLog("ERROR Updating VEL record : ", errorColour, [&] { refreshCopiedColumns(item); });
    });
}

void TBriskSyncDAOPluginOpenProgress::refreshCopiedColumns(const Record& item)
{
    QStringList assignments;
    for (const QString column : {"Descrpt", "SubDeptNum", "DeptNum"}) {
        // A set flag marks a choice of the user's that has yet to reach the POS.
        const bool isPending = column != "Descrpt" && item.value(column + "Changed").toBool();
        const QString current = item.text("New" + column).trimmed();
        if (!isPending && current != item.text("Old" + column).trimmed())
            assignments.append(column + '=' + escapeString(current));
    }
    if (!assignments.isEmpty()) {
        execute(QString("UPDATE Pub.BriskOrb_VelTable SET %1 WHERE ItemID=%2")
                    .arg(assignments.join(", "), sql::wholeNumber(item.text("ItemID"))));
    }
}

void TBriskSyncDAOPluginOpenProgress::DoPostCommitVELTransaction()
{
    attemptOrLog("ERROR: Unable to update Item table data: ", errorColour, [this] {
        DataSet items(connection(), "SELECT SubDeptNumChanged,SubDeptNum,DeptNum,DeptNumChanged,ItemNum,PackNum "
                                    "FROM BriskOrb_VELTABLE WHERE (SubDeptNumChanged=1 OR DeptNumChanged=1)");
        items.open();
        for (const Record& item : items.records()) {
            attemptOrLog("ERROR: Unable to update Item table with Navigation data: ", errorColour,
                         [&] { writeBackDepartments(item); });
        }
    });
}

void TBriskSyncDAOPluginOpenProgress::writeBackDepartments(const Record& item)
{
    QStringList values;
    QStringList flags;
    if (item.value("DeptNumChanged").toBool()) {
        values.append("DeptNum=" + escapeString(item.text("DeptNum")));
        flags.append("DeptNumChanged=0");
    }
    if (item.value("SubDeptNumChanged").toBool()) {
        values.append("SubDeptNum=" + escapeString(padLeft(item.text("SubDeptNum"))));
        flags.append("SubDeptNumChanged=0");
    }
    const QString where =
        " WHERE ItemNum=" + escapeString(item.text("ItemNum")) + " AND PackNum=" + escapeString(item.text("PackNum"));
    // When the first statement throws the flags stay set, and the next commit tries again.
    execute("UPDATE Item SET " + values.join(", ") + where);
    execute("UPDATE BriskOrb_VELTABLE SET " + flags.join(", ") + where);
}

// The synchronisation service's side.

QString TBriskSyncDAOPluginOpenProgress::formatInternalTableName(const QString& tableName,
                                                                 const QString& profileName) const
{
    return QString("Zev_%1_%2").arg(crc32Hex(normalizeName(profileName)), normalizeName(tableName));
}

bool TBriskSyncDAOPluginOpenProgress::CreateCacheTable(const QString& tableName, const QString& checksumField,
                                                       const QString& tableType, const QString& /*realTableName*/)
{
    const QString key = tableType == "IMAGE"
                            ? "CheckSumID varchar(255) NOT NULL PRIMARY KEY, PictureStates varchar(150) NOT NULL"
                            : "CheckSumID BIGINT NOT NULL PRIMARY KEY";
    return tryExecute(QString("CREATE TABLE %1 (%2, Checksum %3 NOT NULL)")
                          .arg(escapeColumnName(tableName), key, checksumField.isEmpty() ? "varchar(250)" : "INTEGER"));
}

qint64 TBriskSyncDAOPluginOpenProgress::insertExchangeRow(const TBrisklaneWebOrder& order)
{
    const qint64 created = unixSeconds(order.UTCDate);
    return executeWith("INSERT INTO Exchange (ID, Comment,Data,ProcessorCode,DateCreated,LastUpdated) "
                       "VALUES (:ID, :Comment, :Data, :ProcessorCode, :DateCreated, :LastUpdated)",
                       {{"ID", order.RemoteID},
                        {"Comment", order.Number},
                        {"Data", order.Data},
                        {"ProcessorCode", "BriskOrb"},
                        {"DateCreated", created},
                        {"LastUpdated", created}});
}

QString TBriskSyncDAOPluginOpenProgress::getThankYouMailSQL(const TBrisklaneWebOrder& order) const
{
    return QString("INSERT INTO briskorb_mailer (mailweborder, mailtemplate, mailcreated) "
                   "SELECT %1, templatefile, %2 FROM briskorb_mailertemplates WHERE templatefile LIKE 'thankyou%'")
        .arg(QString::number(order.RemoteID), formatDate(QDateTime::currentDateTime()));
}

} // namespace velmark

#include "dao/plugins/mssql/unit_sync_dao_plugin_mssql_qbpos.h"

#include "dao/plugins/mssql/mssql_qbpos_tables.h"
#include "dao/plugins/mssql/mssql_support_tables.h"

namespace velmark {
namespace {

/// Older installations keyed this table by the POS's tax code.
constexpr const char* moveTaxCategoryKey = R"(
    IF EXISTS (SELECT * FROM INFORMATION_SCHEMA.TABLE_CONSTRAINTS c
        INNER JOIN INFORMATION_SCHEMA.KEY_COLUMN_USAGE k ON k.CONSTRAINT_NAME = c.CONSTRAINT_NAME
        WHERE c.TABLE_NAME = 'TaxCategory' AND c.CONSTRAINT_TYPE = 'PRIMARY KEY' AND k.COLUMN_NAME = 'POSTaxCodeListID')
    BEGIN
        DECLARE @dropKey nvarchar(400);
        SELECT @dropKey = N'ALTER TABLE TaxCategory DROP CONSTRAINT ' + QUOTENAME(name)
        FROM sys.key_constraints WHERE type = 'PK' AND parent_object_id = OBJECT_ID('TaxCategory');
        EXEC sp_executesql @dropKey;
        ALTER TABLE TaxCategory ADD CONSTRAINT TaxCategory_PK PRIMARY KEY CLUSTERED (ID);
    END)";

} // namespace

QString TBriskSyncDAOPluginMSSQLQBPOS::velTableCreateSQL() const
{
    return createTableSQL({VELTableName(), "[ItemID] [int] NOT NULL"});
}

void TBriskSyncDAOPluginMSSQLQBPOS::CreateVelTable()
{
    TBriskSyncDAOPluginBaseMSSQL::CreateVelTable();
    addVelAttributes(defaultVelAttributes());
}

bool TBriskSyncDAOPluginMSSQLQBPOS::CreateSyncDatabaseTables(const QString& imageDetailTable,
                                                             const QString& departmentTableName, bool verbose,
                                                             bool debugLogging)
{
    const bool created = TBriskSyncDAOPluginBaseMSSQL::CreateSyncDatabaseTables(imageDetailTable, departmentTableName,
                                                                                verbose, debugLogging);
    patchQuickBooksSchema();
    return created;
}

void TBriskSyncDAOPluginMSSQLQBPOS::patchQuickBooksSchema()
{
    using namespace mssql::qbpos;
    addColumnsIfMissing("Exchange", exchangeColumns);
    addIndex("Exchange", "idxImportedID", "ImportedID", false);
    seedTenders();
    for (const TableDefinition& table : {dataExtDef, tableTimestamps, company})
        createIfMissing(table);
    if (TableExists(taxCategory.name))
        tryExecute(moveTaxCategoryKey);
    for (const TableDefinition& table : {taxCategory, taxRate, itemInventoryPictures, itemInventory, customer})
        createIfMissing(table);
}

void TBriskSyncDAOPluginMSSQLQBPOS::seedTenders()
{
    createIfMissing(mssql::tender);
    const QString insert =
        "INSERT INTO Tender (Name, ID) SELECT %1, %2 WHERE %2 NOT IN (SELECT t.ID FROM Tender t WHERE t.ID=%2)";
    int id = 0;
    for (const char* name : {"Cash", "Account", "Check", "CreditCard", "DebitCard", "Deposit", "Gift", "GiftCard"})
        tryExecute(insert.arg(escapeString(name), QString::number(++id)));
}

} // namespace velmark

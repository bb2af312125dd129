#include "dao/plugins/pervasive/unit_sync_dao_plugin_pervasive_windwards5.h"

namespace velmark {
namespace {

constexpr const char* attributeColumns = R"(
    ID identity DEFAULT 0,
    "ItemID" bigint NOT NULL,
    VEL_SpecialOffer bit DEFAULT 0 NOT NULL,
    VEL_Promotion bit DEFAULT 0 NOT NULL,
    VEL_NewProduct bit DEFAULT 0 NOT NULL,
    VEL_Rating int,
    WebDescription varchar(250),
    WebDepartmentID int DEFAULT 0,
    WebCategoryID int DEFAULT 0,
    VEL_Priority int DEFAULT 0 NOT NULL,
    VEL_LeadTime varchar(50) DEFAULT '' NOT NULL,
    VEL_Theme varchar(50) DEFAULT '' NOT NULL,
    VEL_WebPrice DOUBLE,
    VEL_WebSalePrice DOUBLE,
    VEL_Brand varchar(50) DEFAULT '' NOT NULL,
    VEL_Subcategory varchar(50) DEFAULT '' NOT NULL,
    VEL_ReleaseDate DATE,
    VEL_Keywords varchar(250) DEFAULT '' NOT NULL)";

constexpr const char* categoryColumns =
    "id IDENTITY DEFAULT 0, DepartmentID integer NOT NULL, Name varchar(30), Code varchar(17)";
constexpr const char* departmentColumns = "id IDENTITY DEFAULT 0, Name varchar(30), Code varchar(17)";

/// The gateway expects local time here, in spite of the "Z".
QString timeStampText()
{
    return QDateTime::currentDateTime().toString("yyyy-MM-dd'T'HH:mm:ss.zzz'0000Z'");
}

} // namespace

QString TBriskSyncDAOPluginWindWardS5Pervasive::getTableName(const QString& tableName) const
{
    for (const QString name : {"WebProductNavigation", "ProductNavigation"}) {
        if (tableName.compare("Brisklane_" + name, Qt::CaseInsensitive) == 0)
            return prefixNavTable(name);
    }
    return TBriskSyncDAOPluginBasePervasive::getTableName(tableName);
}

void TBriskSyncDAOPluginWindWardS5Pervasive::CreateVelTable()
{
    createAttributeTable(attributeColumns);
    CreateProductNavigationTables("Web");
}

void TBriskSyncDAOPluginWindWardS5Pervasive::createProductTables()
{
    ensureTableWithId(
        {"BriskOrb_DebugLog", "logdata varchar(2000), logdate datetime, logtype int, logapp varchar(50)"});
}

bool TBriskSyncDAOPluginWindWardS5Pervasive::CreateProductNavigationTables(const QString& type)
{
    bool complete = ensureTableWithId(
        {prefixNavTable(type + "ProductNavigation"), productNavigationColumns("varchar(60) NOT NULL")});
    if (type.isEmpty())
        return complete;
    addNavigationColumns(type);
    complete &= ensureTableWithId({prefixNavTable(type + "Category"), categoryColumns});
    complete &= ensureTableWithId({prefixNavTable(type + "Department"), departmentColumns});
    return complete;
}

void TBriskSyncDAOPluginWindWardS5Pervasive::afterVELDatasetOpens(DataSet& items)
{
    m_watch = items.fieldChanged.subscribe([this](const Field& field, const QVariant&) { ECommerceChange(field); });
}

void TBriskSyncDAOPluginWindWardS5Pervasive::ECommerceChange(const Field& field)
{
    if (field.name().compare("ECommerce", Qt::CaseInsensitive) == 0)
        m_eCommerceFieldChanged = true;
}

void TBriskSyncDAOPluginWindWardS5Pervasive::DoPostCommitVELTransaction()
{
    if (!m_eCommerceFieldChanged)
        return;
    const QString stamp = "UPDATE zevGatewayConfig SET KeyValue=%1 where KeyName IN ('StockQtyDelta', "
                          "'InventoryLookupWordDelta', 'InventoryFreeFormDelta', 'ImageDelta', 'WebCommentDelta', "
                          "'InventoryDelta')";
    // A stamp that failed is still owed, and the next commit tries again.
    m_eCommerceFieldChanged = !tryExecute(stamp.arg(escapeString(timeStampText())));
}

qint64 TBriskSyncDAOPluginWindWardS5Pervasive::insertExchangeRow(const TBrisklaneWebOrder& order)
{
    return executeWith("INSERT INTO Exchange (Comment, ProcessorCode, DateCreated, LastUpdated, Data) "
                       "VALUES (:Comment, 'BriskOrb', :DateCreated, :LastUpdated, :Data)",
                       {{"Comment", order.Number},
                        {"DateCreated", order.Date},
                        {"LastUpdated", QDateTime::currentDateTime()},
                        {"Data", order.Data}});
}

} // namespace velmark

#include "bench/mariadb_shop.h"

#include "bench/figure.h"
#include "dao/unit_sync_dao_base.h"
#include "platform/data/dataset.h"
#include "scripts/sample/sample_shop.h"

namespace velmark::bench {

namespace {

struct CopiedTable
{
    QString from;
    QString to;
    QString definition;
    QStringList columns;
};

/// The columns of the sample shop that its window shows or needs, in MariaDB's types.
const std::vector<CopiedTable>& copiedTables()
{
    static const std::vector<CopiedTable> tables{
        {"Item",
         "Item",
         "CREATE TABLE Item (ItemNum int PRIMARY KEY, DepartmentID int, CategoryID int, ALU varchar(250), "
         "UPC varchar(250), Desc1 varchar(250), Desc2 varchar(250), Attr varchar(250), VendorCode varchar(250), "
         "Price double, Cost double, Qty double, Weight double, CreatedDate datetime)",
         {"ItemNum", "DepartmentID", "CategoryID", "ALU", "UPC", "Desc1", "Desc2", "Attr", "VendorCode", "Price",
          "Cost", "Qty", "Weight", "CreatedDate"}},
        {"Department",
         "Department",
         "CREATE TABLE Department (ID int PRIMARY KEY AUTO_INCREMENT, Name varchar(200), Code varchar(20))",
         {"ID", "Name", "Code"}},
        {"Category",
         "Category",
         "CREATE TABLE Category (ID int PRIMARY KEY AUTO_INCREMENT, Name varchar(200), Code varchar(20), "
         "DepartmentID int)",
         {"ID", "Name", "Code", "DepartmentID"}},
        {"zevWebDepartment", "Brisklane_WebDepartment", {}, {"ID", "Name", "Code"}},
        {"zevWebCategory", "Brisklane_WebCategory", {}, {"ID", "DepartmentID", "Name", "Code"}},
        {"zevVEL",
         "briskorb_veltable",
         "ALTER TABLE briskorb_veltable ADD UNIQUE INDEX IF NOT EXISTS velmark_item (ItemID), "
         "ADD IF NOT EXISTS WebDepartmentID int, ADD IF NOT EXISTS WebCategoryID int, "
         "ADD IF NOT EXISTS WebItem bit NOT NULL DEFAULT 0, ADD IF NOT EXISTS VEL_NewProduct bit NOT NULL DEFAULT 0, "
         "ADD IF NOT EXISTS VEL_SpecialOffer bit NOT NULL DEFAULT 0, ADD IF NOT EXISTS VEL_Rating int, "
         "ADD IF NOT EXISTS VEL_Priority int, ADD IF NOT EXISTS VEL_Brand varchar(50), "
         "ADD IF NOT EXISTS VEL_Theme varchar(50), ADD IF NOT EXISTS VEL_LeadTime varchar(50), "
         "ADD IF NOT EXISTS VEL_WebPrice double, ADD IF NOT EXISTS VEL_WebSalePrice double, "
         "ADD IF NOT EXISTS VEL_ReleaseDate date, ADD IF NOT EXISTS VEL_Keywords varchar(200), "
         "ADD IF NOT EXISTS ExtendedDescription text, MODIFY WebDepartmentID int NULL, MODIFY WebCategoryID int NULL",
         {"ItemID", "WebDepartmentID", "WebCategoryID", "WebItem", "VEL_NewProduct", "VEL_SpecialOffer", "VEL_Rating",
          "VEL_Priority", "VEL_Brand", "VEL_Theme", "VEL_LeadTime", "VEL_WebPrice", "VEL_WebSalePrice",
          "VEL_ReleaseDate", "VEL_Keywords", "WebDescription", "ExtendedDescription"}},
    };
    return tables;
}

void copyRows(Connection& source, Connection& target, const CopiedTable& table)
{
    DataSet rows(source, "SELECT " + table.columns.join(", ") + " FROM " + table.from);
    rows.open();
    constexpr int rowsAStatement = 500;
    QStringList placeholders;
    for (int column = 0; column < table.columns.size(); ++column)
        placeholders.append("?");
    const QString row = '(' + placeholders.join(", ") + ')';
    const auto insertOf = [&](int count) {
        QStringList values;
        for (int index = 0; index < count; ++index)
            values.append(row);
        return target.driver().prepare("INSERT INTO " + table.to + " (" + table.columns.join(", ") + ") VALUES "
                                           + values.join(", "),
                                       defaultTimeout);
    };
    const auto full = insertOf(rowsAStatement);
    std::vector<QVariant> values;
    Transaction transaction(target);
    for (int first = 0; first < rows.recordCount(); first += rowsAStatement) {
        const int count = std::min(rowsAStatement, rows.recordCount() - first);
        values.clear();
        for (int position = first; position < first + count; ++position) {
            const Record record = rows.record(position);
            for (int column = 0; column < table.columns.size(); ++column)
                values.push_back(record.value(rows.field(column)));
        }
        if (count == rowsAStatement)
            full->execute(values);
        else
            insertOf(count)->execute(values);
    }
    transaction.commit();
}

} // namespace

QString mariaDbEdition()
{
    return R"(
    <EDITION CODE="BENCHSHOP" NAME="Bench Shop">
      <VEL NAME="briskorb_veltable" KEY="ItemID"/>
      <REMOTE NAME="Item" KEY="ItemNum"/>
      <COLUMN TYPE="SKU" NAME="ALU" CAPTION="Item Lookup Code"/>
      <COLUMN TYPE="DESCRIPTION" NAME="Desc1" CAPTION="Description"/>
      <FIELDS><FIELD>briskorb_veltable.ItemID</FIELD></FIELDS>
      <NAVIGATION TYPE="NATIVE" NAME="DEPARTMENT" TABLE="Department" FOREIGNKEY="DepartmentID"/>
      <NAVIGATION TYPE="NATIVE" NAME="CATEGORY" TABLE="Category" FOREIGNKEY="CategoryID"/>
      <NAVIGATION TYPE="WEB" NAME="DEPARTMENT" TABLE="Brisklane_WebDepartment" FOREIGNKEY="WebDepartmentID"/>
      <NAVIGATION TYPE="WEB" NAME="CATEGORY" TABLE="Brisklane_WebCategory" FOREIGNKEY="WebCategoryID"/>
    </EDITION>)";
}

void copyShopToMariaDb(const QString& sqlitePath, const QString& connectionString)
{
    Connection source;
    source.setConnectionString(sample::connectionString(sqlitePath));
    source.open();
    Connection target;
    target.setConnectionString(connectionString);
    target.open();

    const std::vector<CopiedTable>& tables = copiedTables();
    for (const CopiedTable& table : tables) {
        if (table.definition.startsWith("CREATE"))
            target.execute(table.definition);
    }
    TblAppDebugger debugger("Bench Shop", {}, false);
    TBriskSyncDAOBase dao({}, debugger);
    dao.AutoInitialize = true;
    dao.reconfigure(target);
    require(dao.CreateSyncDatabaseTables({}, {}, false, false), "the support tables are made on MariaDB");
    for (const CopiedTable& table : tables) {
        if (table.definition.startsWith("ALTER"))
            target.execute(table.definition);
        copyRows(source, target, table);
    }
}

} // namespace velmark::bench

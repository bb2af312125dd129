#include "tests/dao/dao_fixture.h"
#include "tests/support/tsql_grammar.h"

namespace velmark::test {
namespace {

class TransactSql : public DaoTest
{
protected:
    /// Makes the current plugin send every statement that it has, and those that it only hands out.
    void exercisePlugin()
    {
        // The second run takes the upgrades' road.
        for (int run = 0; run < 2; ++run)
            dao.CreateSyncDatabaseTables("Picture States", {}, false, true);
        const QString table = "It's a].b";
        dao.CreateProductNavigationTables("Bob's 1]");
        dao.addColumn(table, "Size]", "nvarchar(255)", true);
        dao.fieldIsInTable("Size]", table);
        dao.dropColumn(table, "Size]");
        dao.RenameTable(table, "Other");
        dao.CreateCacheTable(table, "LastUpdated", "IMAGE", {});
        dao.migrateSyncChecksumIDToInteger(table);
        dao.DropTable(table);
        dao.updateSyncProperty("Key", "It's");
        dao.insertWebOrder({.SendThankYouEmail = true});
        dao.parseWebOrder({});
        dao.insertZevMail("thankyou", 1, "a@example.com", "x='1'");
        dao.UpdateUnprocessedQuantityCount();
        dao.ExecuteDatabaseUninstall();
        for (const QString& query :
             {dao.getTablesColumnsSQL({"Item", table}), dao.getPackingListItemsSQLByExchangeID("1", "itemid"),
              dao.getMailerQuerySQL(), dao.getZevMailStoreSQL(), dao.getWebOrdersSQL(1), dao.getWebOrdersSQL(0),
              dao.connectionPresentSQL()}) {
            if (!query.isEmpty())
                connection.scalar(query, {{"NumRetries", 3}, {"Status", 1}, {"FromStatus", 0}, {"ToStatus", 1}});
        }
    }

    QStringList everyStatement()
    {
        qputenv("VELMARK_RPROODS_USER", "reader");
        qputenv("VELMARK_RPROODS_PASSWORD", "secret");
        server.answer("FROM Company", {"key"}, {{"Bob's 1] Ltd_"}});
        server.answer("xtype = 99", {"name"}, {{"Data"}});
        const std::pair<QString, QStringList> products[] = {
            {"OlderRMS", {"Customer", "Item", "CustomButtons"}},
            {"NewerRMS", {"CustomButtons", "CustomerAlias", "CashierExt"}},
            {"NAV", navisionTables},
            {"CRE", creTables},
            {"LSOne", lsOneTables},
            {"BrisklaneREPRO", {}},
            {"QBPOS", {}},
        };
        for (const auto& [catalogue, tables] : products) {
            connectToStandIn(sqlServer + catalogue, tables);
            exercisePlugin();
        }
        qunsetenv("VELMARK_RPROODS_USER");
        qunsetenv("VELMARK_RPROODS_PASSWORD");

        QStringList statements = server.statements();
        statements.removeDuplicates();
        return statements;
    }
};

TEST_F(TransactSql, EveryStatementOfEverySqlServerPluginParses)
{
    const QStringList statements = everyStatement();
    ASSERT_GT(statements.size(), 200);
    // These show that the judge is awake.
    const QStringList broken = {"CREATE TABLE t (a int NOT NULL b int)", "ALTER TABLE [a]b] DROP COLUMN c",
                                "SELECT 'it's'"};
    EXPECT_THAT(rejectedAsTransactSql(statements + broken), testing::UnorderedElementsAreArray(broken));
}

} // namespace
} // namespace velmark::test

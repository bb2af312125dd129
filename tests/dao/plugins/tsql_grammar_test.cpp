#include "tests/dao/dao_fixture.h"

#include "platform/system/files.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <array>

namespace velmark::test {
namespace {

/// What is valid on the way to SQL Server but unknown to sqlfluff, each with what it is shown in its place.
const std::pair<QString, QString> beyondTheGrammar[] = {
    {R"(\]\])", "_"},           // Its lexer ends a bracketed name at a doubled bracket.
    {R"(\b0x0+\b)", "0"},       // It has no binary literals.
    {R"((?<!')\?)", "@marker"}, // It is the ODBC driver that turns a parameter marker into a variable.
};

/// The statements that sqlfluff does not accept as Transact-SQL.
QStringList rejected(const QStringList& statements, const QDir& root)
{
    // It is slow, so several share the work. A file for each statement keeps one from completing another.
    std::array<QProcess, 4> parsers;
    QMap<QString, QString> unconfirmed;
    for (qsizetype index = 0; index < statements.size(); ++index) {
        const QString name = QString("%1/%2.sql").arg(index % parsers.size()).arg(index);
        root.mkpath(QFileInfo(name).path());
        files::write(root.filePath(name), statements[index].toUtf8() + '\n');
        unconfirmed.insert(name, statements[index]);
    }
    for (std::size_t share = 0; share < parsers.size(); ++share) {
        parsers[share].setWorkingDirectory(root.path());
        parsers[share].start("sqlfluff", {"parse", "--dialect", "tsql", "--templater", "raw", "--code-only", "--format",
                                          "json", QString::number(share)});
    }
    for (QProcess& parser : parsers) {
        EXPECT_TRUE(parser.waitForFinished(280'000)) << parser.errorString().toStdString();
        for (const QJsonValue file : QJsonDocument::fromJson(parser.readAllStandardOutput()).array()) {
            const QJsonObject tree = file["segments"].toObject();
            if (!tree.isEmpty() && !QJsonDocument(tree).toJson().contains(R"("unparsable")"))
                unconfirmed.remove(QDir::fromNativeSeparators(file["filepath"].toString()));
        }
    }
    return unconfirmed.values();
}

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
        for (const auto& [pattern, replacement] : beyondTheGrammar)
            statements.replaceInStrings(QRegularExpression(pattern), replacement);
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
    EXPECT_THAT(rejected(statements + broken, sandbox.path("statements")), testing::UnorderedElementsAreArray(broken));
}

} // namespace
} // namespace velmark::test

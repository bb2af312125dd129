#include "dao/plugins/plugin_choice.h"

#include "dao/plugins/mssql/unit_sync_dao_plugin_lsone.h"
#include "dao/plugins/mssql/unit_sync_dao_plugin_mssql_qbpos.h"
#include "dao/plugins/mssql/unit_sync_dao_plugin_mssql_reprov9.h"
#include "dao/plugins/mssql/unit_sync_dao_plugin_navision.h"
#include "dao/plugins/mssql/unit_sync_dao_plugin_pacre.h"
#include "dao/plugins/mysql/unit_sync_dao_plugin_ordorite.h"
#include "dao/plugins/openedge/unit_sync_dao_plugin_openprogress.h"
#include "dao/plugins/pervasive/unit_sync_dao_plugin_pervasive_thegeneralstore.h"
#include "dao/plugins/pervasive/unit_sync_dao_plugin_pervasive_windwards5.h"
#include "dao/plugins/sqlite/unit_sync_dao_plugin_sqlite_reprov9.h"

#include <algorithm>

namespace velmark {
namespace {

using Factory = std::unique_ptr<TBriskSyncDAOPluginBase> (*)(Connection&, TblAppDebugger*,
                                                             const TBriskSyncDAOFuncExists&);

template <class Plugin>
std::unique_ptr<TBriskSyncDAOPluginBase> make(Connection& connection, TblAppDebugger* debugger,
                                              const TBriskSyncDAOFuncExists& tableExists)
{
    return std::make_unique<Plugin>(connection, debugger, tableExists);
}

/// Applies when the connection string holds one of the keywords, if there are any, and all the tables exist.
struct Rule
{
    QStringList keywords;
    QStringList tables;
    Factory create;
};

// The first rule that applies decides, and the last of each list always applies.
const std::vector<Rule> sqlServerRules = {
    {.keywords = {"BrisklaneREPRO"}, .create = make<TBriskSyncDAOPluginMSSQLReproV9>},
    {.keywords = {"QuickBooks", "QBPOS"}, .create = make<TBriskSyncDAOPluginMSSQLQBPOS>},
    {.tables = {"NAV App Tenant App"}, .create = make<TBriskSyncDAOPluginNAVISION>},
    {.tables = {"Inventory_Reference", "Inventory_Image"}, .create = make<TBriskSyncDAOPluginPACRE>},
    {.tables = {"LSHFLOORLAYOUT", "KITCHENDISPLAYLOG"}, .create = make<TBriskSyncDAOPluginLSONE>},
    {.create = make<TBriskSyncDAOPluginMSSQL>},
};

const std::vector<Rule> otherRules = {
    {.keywords = {"UnifyPOS"}, .create = make<TBriskSyncDAOPluginOpenProgress>},
    {.keywords = {"SQLite", "BrisklaneREPROv9"}, .create = make<TBriskSyncDAOPluginSQLiteReproV9>},
    {.keywords = {"BrisklaneREPRO"}, .create = make<TBriskSyncDAOPluginSQLiteReproV8>},
    {.keywords = {"ordorite"}, .create = make<TBriskSyncDAOPluginOrdorite>},
    {.tables = {"Setup", "Master", "Inventry", "Account"}, .create = make<TBriskSyncDAOPluginWindWardS5Pervasive>},
    {.create = make<TBriskSyncDAOPluginTGSPervasive>},
};

bool isSqlServer(Connection& connection)
{
    // The name is as it was typed, so it may lack its version and be in any case.
    const QString provider = connection.provider().toUpper();
    return provider.contains("SQLOLEDB") || provider.contains("SQLNCLI") || provider.contains("MSOLEDBSQL")
           || connection.driver().dialect().transactSql;
}

} // namespace

std::unique_ptr<TBriskSyncDAOPluginBase> choosePlugin(Connection& connection, TblAppDebugger* debugger,
                                                      const TBriskSyncDAOFuncExists& tableExists)
{
    const auto isNamed = [&](const QString& keyword) {
        return connection.connectionString().contains(keyword, Qt::CaseInsensitive);
    };
    const auto applies = [&](const Rule& rule) {
        return (rule.keywords.isEmpty() || std::ranges::any_of(rule.keywords, isNamed))
               && std::ranges::all_of(rule.tables, tableExists);
    };
    const std::vector<Rule>& rules = isSqlServer(connection) ? sqlServerRules : otherRules;
    return std::ranges::find_if(rules, applies)->create(connection, debugger, tableExists);
}

} // namespace velmark

#include "dao/plugins/plugin_choice.h"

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

const std::vector<Rule> otherRules = {
    {.keywords = {"SQLite", "BrisklaneREPROv9"}, .create = make<TBriskSyncDAOPluginSQLiteReproV9>},
    {.keywords = {"BrisklaneREPRO"}, .create = make<TBriskSyncDAOPluginSQLiteReproV8>},
};

} // namespace

bool isSqlServer(const Connection& connection)
{
    // The name is as it was typed, so it may lack its version and be in any case.
    const QString provider = connection.provider().toUpper();
    return provider.contains("SQLOLEDB") || provider.contains("SQLNCLI");
}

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
    const auto rule = std::ranges::find_if(otherRules, applies);
    if (rule == otherRules.end())
        throw Error("Unsupported Database Provider!");
    return rule->create(connection, debugger, tableExists);
}

} // namespace velmark

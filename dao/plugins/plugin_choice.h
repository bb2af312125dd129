#pragma once

#include "dao/unit_sync_dao_plugin_base.h"

#include <memory>

/// Tells from a connection which engine and which POS product are behind it.
namespace velmark {

/// Decides by the engine, then by keywords of the connection string, then by marker tables. There is always one.
std::unique_ptr<TBriskSyncDAOPluginBase> choosePlugin(Connection& connection, TblAppDebugger* debugger,
                                                      const TBriskSyncDAOFuncExists& tableExists);

} // namespace velmark

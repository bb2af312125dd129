#include "dao/plugins/mssql/unit_sync_dao_plugin_mssql.h"

#include "dao/plugins/mssql/rms_buttons.h"

namespace velmark {

bool TBriskSyncDAOPluginMSSQL::ExecuteDatabaseUninstall()
{
    const QString dropTrigger = R"(
        IF EXISTS (SELECT * FROM sysobjects WHERE name = 'tr_BrisklaneWeboRderCommitted' AND type = 'TR')
            DROP TRIGGER tr_BrisklaneWeboRderCommitted)";
    // What cannot be removed is logged, but must not keep the program from being uninstalled.
    tryExecuteAll({dropTrigger, removeRmsButtonsSQL()}, true);
    return true;
}

} // namespace velmark

#pragma once

#include "dao/connection/briskdbconnection.h"
#include "dao/unit_sync_dao_base.h"
#include "workspace/edition/app_log.h"
#include "workspace/edition/edition.h"
#include "workspace/edition/user_settings.h"

namespace velmark {

/// What every job of the workspace stands on. It exists before the main window does, and outlives it.
class AppContext
{
public:
    /// Shows the initialisation error and gives null when the program cannot start.
    static std::unique_ptr<AppContext> create(const QString& configKey);

    const TAPPConfig& config() const { return edition.config(); }
    const CodeTraits& traits() const { return edition.traits(); }
    void DebugLog(const QString& message) { log.DebugLog(message); }
    /// Runs a statement; a failure is only logged, and gives false.
    bool DoCommand(const QString& commandText) { return DAO.tryExecute(commandText, true); }

    AppLog log;
    TBriskDBConnection connection;
    TBriskSyncDAOBase DAO;
    UserSettings settings;
    Edition edition;

private:
    AppContext(const QDomDocument& document, const QString& editionCode);
};

} // namespace velmark

#pragma once

#include "dao/plugins/sqlite/unit_sync_dao_plugin_sqlite_reprov8.h"

namespace velmark {

/// Retail Pro 9 data in a SQLite database: version 8's schema with more tables and columns, and its own tenders.
class TBriskSyncDAOPluginSQLiteReproV9 : public TBriskSyncDAOPluginSQLiteReproV8
{
public:
    using TBriskSyncDAOPluginSQLiteReproV8::TBriskSyncDAOPluginSQLiteReproV8;

    QString myName() const override { return "SQLiteREPROv9"; }

protected:
    QString identityColumnType() const override { return "INTEGER PRIMARY KEY"; }
    void createPosSchema() override;
    void seedPosData() override;
};

} // namespace velmark

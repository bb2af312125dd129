#pragma once

#include "dao/plugins/mysql/unit_sync_dao_plugin_mysql_base.h"

namespace velmark {

/// Ordorite, which needs nothing beyond MySQL's own support tables.
class TBriskSyncDAOPluginOrdorite : public TBriskSyncDAOPluginBaseMYSQL
{
public:
    using TBriskSyncDAOPluginBaseMYSQL::TBriskSyncDAOPluginBaseMYSQL;

    QString myName() const override { return "Ordorite"; }
};

} // namespace velmark

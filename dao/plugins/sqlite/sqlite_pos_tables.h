#pragma once

#include "dao/plugins/schema.h"

namespace velmark::sqlite {

/// The tables that imitate Retail Pro 8's own, in the order in which they are made.
std::vector<TableDefinition> posTables(const QString& identityColumnType);

} // namespace velmark::sqlite

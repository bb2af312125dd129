#pragma once

#include "platform/data/driver.h"

namespace velmark::odbc {

class Session;

std::unique_ptr<Statement> makeStatement(Session& session, const QString& sql, std::chrono::seconds timeout);

} // namespace velmark::odbc

#pragma once

#include "platform/data/connection.h"

/// Writes single rows with bound values. Unlike a dataset, these need nothing from the driver about the table, and
/// never read a picture back.
namespace velmark {

using ColumnValues = QList<std::pair<QString, QVariant>>;

void insertRow(Connection& connection, const QString& table, const ColumnValues& values);
/// Returns the key that the database gave the row.
int insertNumberedRow(Connection& connection, const QString& table, const ColumnValues& values);
/// Throws when the row is gone.
void updateRow(Connection& connection, const QString& table, const ColumnValues& values, const QString& keyColumn,
               int key);

} // namespace velmark

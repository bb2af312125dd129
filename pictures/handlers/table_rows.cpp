#include "pictures/handlers/table_rows.h"

namespace velmark {

namespace {

using Kind = DatabaseError::Kind;

QStringList quotedColumns(const Dialect& dialect, const ColumnValues& values)
{
    QStringList columns;
    for (const auto& value : values)
        columns << dialect.quoted(value.first);
    return columns;
}

qint64 execute(Driver& driver, const QString& sql, const ColumnValues& values)
{
    std::vector<QVariant> parameters;
    for (const auto& value : values)
        parameters.push_back(value.second);
    return driver.prepare(sql, defaultTimeout)->execute(parameters);
}

} // namespace

void insertRow(Connection& connection, const QString& table, const ColumnValues& values)
{
    const Dialect& dialect = connection.driver().dialect();
    const QString sql = QString("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(dialect.quoted(table), quotedColumns(dialect, values).join(", "),
                                 QStringList(values.size(), "?").join(", "));
    execute(connection.driver(), sql, values);
}

int insertNumberedRow(Connection& connection, const QString& table, const ColumnValues& values)
{
    Transaction transaction(connection);
    insertRow(connection, table, values);
    const int key = connection.scalar(connection.driver().dialect().lastKeyQuery).toInt();
    if (key <= 0)
        throw DatabaseError(Kind::Other, QString("The database gave no key to the new row of %1.").arg(table));
    transaction.commit();
    return key;
}

void updateRow(Connection& connection, const QString& table, const ColumnValues& values, const QString& keyColumn,
               int key)
{
    const Dialect& dialect = connection.driver().dialect();
    const QString sql = QString("UPDATE %1 SET %2=? WHERE %3=%4")
                            .arg(dialect.quoted(table), quotedColumns(dialect, values).join("=?, "),
                                 dialect.quoted(keyColumn), QString::number(key));
    if (execute(connection.driver(), sql, values) == 0)
        throw DatabaseError(Kind::Conflict, QString("Someone else has deleted the row of %1.").arg(table), sql);
}

} // namespace velmark

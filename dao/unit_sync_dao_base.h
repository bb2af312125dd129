#pragma once

#include "dao/unit_debugger.h"
#include "platform/data/dataset.h"

#include <QColor>

#include <functional>

namespace velmark {

using TBriskLogFunction = std::function<void(const QString& message, const QColor& colour)>;
/// The column types for new attributes: yes/no, text, integer, date-time, decimal.
using TBriskDAOAttributeTypes = QStringList;

/// The facade through which the program talks SQL: it picks the plugin that fits the database and forwards to it.
///
/// An operation that needs the plugin throws an Error while there is none.
class TBriskSyncDAOBase
{
public:
    TBriskSyncDAOBase(TBriskLogFunction logFunction, TblAppDebugger& debugger);
    ~TBriskSyncDAOBase();
    Q_DISABLE_COPY_MOVE(TBriskSyncDAOBase)

    /// A newly chosen plugin is initialised at once.
    bool AutoInitialize = false;

    /// Chooses the plugin, unless the connection string is the one it was last given.
    void reconfigure(Connection& connection);
    bool IsMSSQLConnection() const;
    int GetTGSVersion();

    // Tables.
    const QStringList& TableList();
    bool tableExists(const QString& tableName);
    void reloadTables();
    bool CreateSyncDatabaseTables(const QString& imageDetailTable, const QString& departmentTableName, bool verbose,
                                  bool debugLogging);
    bool CreateProductNavigationTables(const QString& type);
    bool RenameTable(const QString& oldName, const QString& newName);

    // Columns.
    QString getTableColumnsSQL(const QString& tableName);
    QString getTablesColumnsSQL(const QStringList& tableNames);
    bool fieldIsInTable(const QString& fieldName, const QString& tableName);
    TBriskDAOAttributeTypes getAttributeTypes() const;
    bool addColumn(const QString& tableName, const QString& columnName, const QString& columnType, bool nullable);
    bool dropColumn(const QString& tableName, const QString& columnName);

    // The dialect.
    QString escapeTableName(const QString& tableName) const;
    QString escapeColumnName(const QString& columnName) const;
    QString escapeString(const QString& text) const;
    QString getTableName(const QString& tableName) const;
    QString caseInsensitiveColumn(const QString& value) const;
    /// The SQL expression that joins these text expressions.
    QString concatenate(const QStringList& expressions) const;
    int getDefaultCommandTimeout() const;

    // Statements.
    /// Throws when the statement fails.
    bool execute(const QString& query, bool loggingEnabled = true);
    /// Logs a failure and returns false.
    bool tryExecute(const QString& query, bool loggingEnabled = true);

    // Hooks around the item list.
    void DoVelBeforeLoadItems();
    void afterVELDatasetOpens(DataSet& items);
    void DoPostCommitVELTransaction();
    bool RefreshDatasetAfterBatchCommit() const;
};

} // namespace velmark

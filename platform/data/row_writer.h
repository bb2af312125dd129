#pragma once

#include "platform/data/dataset.h"
#include "platform/data/edit_log.h"

#include <map>

namespace velmark {

/// Writes a dataset's rows to the tables that their columns come from. Use it within one transaction.
///
/// Whether a row has changed is never left to a WHERE clause or a row count, which answer by the engine's rounding
/// and collation. The row is locked and read again, and the values are compared here with those read before.
class RowWriter
{
public:
    /// Gives the value that a column of the row had when it was read.
    using Baseline = std::function<QVariant(int column)>;

    struct Result
    {
        bool written = false;
        /// What the database holds now in the columns concerned.
        Changes stored;
    };

    RowWriter(Connection& connection, std::vector<FieldDef> columns, std::vector<TableKey> keys,
              std::chrono::seconds timeout);

    Result update(const Changes& changes, const Baseline& baseline);
    Result insert(const Changes& values);
    Result remove(const Baseline& baseline);

    /// The columns that tell the dataset's rows apart; none when that is not known.
    std::vector<int> identityColumns();

private:
    struct Key
    {
        QStringList names;
        std::vector<int> columns;
    };
    /// The statements for some columns of one table.
    struct TablePlan
    {
        QString table;
        Key key;
        std::vector<int> columns;
        std::unique_ptr<Statement> select;
        std::unique_ptr<Statement> update;
    };

    const std::vector<TablePlan>& plansFor(const Changes& changes);
    TablePlan makePlan(const QString& table, std::vector<int> columns, const Key& key);
    bool readRow(const TablePlan& plan, const Baseline& keyValue, Changes& into);
    Key findKey(const QString& table);
    Key requireKey(const QString& table);
    QString mainTable() const;
    const QString& tableOf(int column) const;
    QString columnList(const std::vector<int>& columns, const QString& suffix = {}) const;
    QString whereKey(const Key& key) const;

    Connection& m_connection;
    Driver& m_driver;
    std::vector<FieldDef> m_columns;
    std::vector<TableKey> m_keys;
    std::chrono::seconds m_timeout;
    std::map<std::vector<int>, std::vector<TablePlan>> m_plans;

    // Kept between rows to spare the allocations.
    std::vector<int> m_changedColumns;
    std::vector<QVariant> m_parameters;
    RowStore m_row;
};

} // namespace velmark

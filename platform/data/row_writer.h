#pragma once

#include "platform/data/connection.h"
#include "platform/data/edit_overlay.h"
#include "platform/data/field_def.h"
#include "platform/data/row_store.h"
#include "platform/data/table_key.h"

#include <map>
#include <span>

namespace velmark {

/// Writes a dataset's rows to the tables that their columns come from. Use it within one transaction.
///
/// A row conflicts when it is gone, or when a changed column holds neither the value that was read nor the one that
/// would be written. Equality is never left to a plain WHERE clause or a row count, which answer by the engine's
/// rounding and collation: where the engine can compare exactly, each table's UPDATE carries that comparison and says
/// whether it matched. A row that it does not match, and every row on other engines, is locked and read again, and
/// its values are compared here with those read before.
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
        /// The database holds exactly the values that were written but for those in `stored`, which are all that it
        /// holds in other forms.
        bool storedAsWritten = false;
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
        /// Writes only when the columns still hold what was read, and those of the later tables of the row too; null
        /// when the engine cannot compare them exactly.
        std::unique_ptr<Statement> guardedUpdate;
        /// How often the comparison of each column takes its old value.
        std::vector<int> guardUses;
        /// What each column will hold once written, where the driver can tell.
        std::vector<Driver::StoredForm> storedForms;
        /// Where `select` gives the bytes of each column, as Dialect::textBytes does; -1 where it does not.
        std::vector<int> bytesAt;
        /// The server may give the key's texts otherwise than they are held (keyMayReadOtherwise()).
        bool keyMayReadOtherwise = false;
    };

    const std::vector<TablePlan>& plansFor(const Changes& changes);
    TablePlan makePlan(const QString& table, std::vector<int> columns, const Key& key);
    std::unique_ptr<Statement> prepareGuardedUpdate(const std::vector<TablePlan>& plans, std::size_t index);
    QString sameValue(int column) const;
    void addGuardParameters(const TablePlan& plan, const Baseline& baseline);
    bool writeGuarded(const std::vector<TablePlan>& plans, std::size_t index, const Changes& changes,
                      const Baseline& baseline, Changes& stored);
    Result writeAfterReading(std::span<const TablePlan> plans, const Changes& changes, const Baseline& baseline);
    void writeByKey(std::span<const TablePlan> plans, const Changes& changes, const Baseline& baseline,
                    Changes& stored);
    bool readRow(const TablePlan& plan, const Baseline& keyValue, Changes& into);
    bool keyMayReadOtherwise(const Key& key) const;
    bool reachesRowRead(const QString& table, const Key& key, const Baseline& baseline);
    void runSavepointStatement(const QString& pattern);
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
    /// Those of reachesRowRead(), by table and by which of the key's parts read with a "?".
    std::map<std::pair<QString, QString>, std::unique_ptr<Statement>> m_keyChecks;
    /// Those of the columns in m_changedColumns.
    const std::vector<TablePlan>* m_lastPlans = nullptr;

    // Kept between rows to spare the allocations.
    std::vector<int> m_changedColumns;
    std::vector<QVariant> m_parameters;
    Changes m_stored;
    RowStore m_row;
};

} // namespace velmark

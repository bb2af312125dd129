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
    /// An UPDATE of one table's row: its text, and which of the row's values each of its "?"s takes. The same calls
    /// build both, so that the parameters follow the statement. Prepared once, it is run for many rows.
    class RowUpdate
    {
    public:
        /// What a parameter takes: the value that is written, or the one that was read.
        enum class Value { Written, Read };

        /// Adds text that takes no parameter.
        void append(const QString& text) { m_sql += text; }
        /// Adds `pattern` with `quotedName` for its %1; each "?" of the pattern takes the column's value.
        void append(const QString& pattern, const QString& quotedName, int column, Value value);
        void prepare(Driver& driver, std::chrono::seconds timeout);
        explicit operator bool() const { return m_statement != nullptr; }

        /// What the "?"s take for one row, in their order.
        void bind(const Changes& changes, const Baseline& baseline, std::vector<QVariant>& parameters) const;
        qint64 execute(std::span<const QVariant> parameters) const { return m_statement->execute(parameters); }

    private:
        struct Parameter
        {
            int column;
            Value value;
            /// The "?"s in a row that take it.
            int uses;
        };

        QString m_sql;
        std::vector<Parameter> m_parameters;
        std::unique_ptr<Statement> m_statement;
    };
    /// The statements for some columns of one table.
    struct TablePlan
    {
        QString table;
        Key key;
        std::vector<int> columns;
        std::unique_ptr<Statement> select;
        RowUpdate update;
        /// Writes only when the columns still hold what was read, and those of the later tables of the row too; not
        /// prepared when the engine cannot compare them exactly.
        RowUpdate guardedUpdate;
        /// What each column will hold once written, where the driver can tell.
        std::vector<Driver::StoredForm> storedForms;
        /// Where `select` gives the bytes of each column, as Dialect::textBytes does; -1 where it does not.
        std::vector<int> bytesAt;
        /// The server may give the key's texts otherwise than they are held (keyMayReadOtherwise()).
        bool keyMayReadOtherwise = false;
    };

    const std::vector<TablePlan>& plansFor(const Changes& changes);
    TablePlan makePlan(const QString& table, std::vector<int> columns, const Key& key);
    RowUpdate updateByKey(const TablePlan& plan);
    RowUpdate guardedUpdate(const std::vector<TablePlan>& plans, std::size_t index);
    void appendSetAndKey(RowUpdate& update, const TablePlan& plan) const;
    void appendWhereKey(RowUpdate& update, const Key& key) const;
    void appendGuards(RowUpdate& update, const TablePlan& plan) const;
    QString sameValue(int column) const;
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
    QString columnList(const std::vector<int>& columns) const;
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

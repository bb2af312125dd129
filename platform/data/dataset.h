#pragma once

#include "platform/data/connection.h"
#include "platform/data/edit_overlay.h"
#include "platform/data/field.h"
#include "platform/data/hook.h"
#include "platform/data/row_order.h"
#include "platform/data/table_key.h"
#include "platform/data/view_order.h"

#include <QHash>
#include <QObject>

#include <memory>
#include <vector>

namespace velmark {

class RowWriter;

struct BatchResult
{
    int written = 0;
    int conflicts = 0;
};

/// The result of a query, held in memory, with a cursor; its rows can be edited and written back.
///
/// No statement or transaction stays open between calls, so the rows and their pending edits outlive the connection.
/// Rows keep their place when they are edited: only sorting, filtering, a requery or the end of a batch moves them.
/// Names of fields and tables ignore case. Every failure is a DatabaseError.
class DataSet : public QObject
{
    Q_OBJECT

public:
    enum class WriteMode {
        Immediate, ///< post() and remove() write at once.
        Batch,     ///< They stay pending until updateBatch().
    };
    enum class State { Closed, Browse, Edit, Insert };
    using StatusFilter = velmark::StatusFilter;
    enum class Match { Exact, IgnoreCase, PrefixIgnoreCase };

    explicit DataSet(Connection& connection, QString commandText = {}, QObject* parent = nullptr);
    ~DataSet() override;

    // The definition. It takes effect at the next open().
    Connection& connection() const { return m_connection; }
    const QString& commandText() const { return m_commandText; }
    void setCommandText(const QString& sql) { m_commandText = sql; }
    void setParameter(const QString& name, const QVariant& value) { m_parameters.insert(name, value); }
    QVariant parameter(const QString& name) const { return m_parameters.value(name); }
    void setTimeout(std::chrono::seconds timeout) { m_timeout = timeout; }
    void setWriteMode(WriteMode mode) { m_writeMode = mode; }
    /// Says what the driver may not know about the result column of that name, which must exist. What is left at its
    /// default stays as the driver tells it. The first definition of a name holds.
    void defineField(const FieldDef& def);
    /// Adds a field whose value is computed whenever it is read.
    void defineCalculatedField(const FieldDef& def, Field::Calculation calculation);
    /// States a table's key; without it the table's own is looked for among the fields. The first key also tells the
    /// dataset's rows apart.
    void defineKey(const TableKey& key);
    /// The keys that defineKey() stated, in their order.
    const std::vector<TableKey>& statedKeys() const { return m_keys; }
    void clearDefinitions();

    /// What close() does with the memory that the rows took.
    enum class Memory {
        Release,
        /// For an open() that follows at once, which then reads into memory that is at hand rather than into pages
        /// fresh from the system, and keeps the order of the rows for the same sort where their keys stayed. An
        /// open() that fails, and any other close(), release it.
        KeepWithOrder,
    };

    void open();
    /// Forgets the rows, the pending edits and the sort.
    void close(Memory memory = Memory::Release);
    /// Reads the rows again, keeping the fields, the sort, the filters, pending edits and what the last batches did.
    /// The cursor finds its row again by key, else goes to the first. Where the database tells that nothing but this
    /// dataset's own writes changed it since the rows were read, only the rows written are read again.
    ///
    /// A failure before the first row changes nothing. One after it, or a query whose columns have changed, leaves
    /// only the rows that have an edit or an outcome, as they were, and none of the rows read so far.
    void requery();
    State state() const { return m_state; }
    bool isOpen() const { return m_state != State::Closed; }
    bool isEditing() const { return m_state == State::Edit || m_state == State::Insert; }

    int fieldCount() const { return int(m_fields.size()); }
    Field& field(int index) const { return *m_fields.at(index); }
    Field& field(const QString& name) const;
    Field& operator[](const QString& name) const { return field(name); }
    /// Null when there is no such field.
    Field* findField(const QString& name) const;

    // The cursor. Positions count from 0 in the sorted, filtered order. Every move posts the current row first.
    int recordCount() const { return m_order.size(); }
    bool isEmpty() const { return m_order.isEmpty(); }
    /// -1 without rows.
    int position() const { return m_position; }
    /// Goes to the nearest position that exists.
    void moveTo(int position);
    void first() { moveTo(0); }
    void last() { moveTo(recordCount() - 1); }
    /// Both are false, and stay put, at the end.
    bool next();
    bool prior();
    /// Goes to the first row with this value; false, without moving, when there is none.
    bool locate(const QString& fieldName, const QVariant& value, Match match = Match::Exact);

    Record record(int position) const { return {*this, m_order.rows().at(position)}; }
    Record current() const { return {*this, currentRow()}; }
    /// Every row in order, for reading: `for (const Record& row : dataSet.records())`.
    std::vector<Record> records() const;
    /// Every row that has changes for the batch to write, whether the filters show it or not.
    std::vector<Record> pendingRecords() const;
    /// Every row whose changes a conflict kept out, whether the filters show it or not.
    std::vector<Record> conflictingRecords() const;

    // The order and choice of rows. Each change leaves the cursor on the first row.
    /// "Name", "Name DESC" or several of these between commas; names may stand in brackets. Text sorts without regard
    /// to case or accents, NULL first. Empty restores the database's order.
    void setSort(const QString& order);
    const QString& sort() const { return m_order.sort(); }
    /// Comparisons of a field with a literal (=, <>, <, <=, >, >=, LIKE, IS [NOT] NULL), joined by AND, OR and
    /// parentheses; empty for none. It outlasts close().
    void setFilter(const QString& expression);
    const QString& filter() const { return m_order.filter(); }
    void setStatusFilter(StatusFilter filter);
    StatusFilter statusFilter() const { return m_order.status(); }

    // Editing.
    /// Starts editing the current row, unless that is already so.
    void edit();
    /// Starts a new row at the end.
    void insert();
    /// Ends the edit. When it throws, the row is still being edited.
    void post();
    void cancel();
    /// Deletes the current row.
    void remove();
    /// Has the editors hand over what was typed, then posts the current row, or cancels it when nothing was set.
    void checkBrowseMode();

    // The batch.
    int pendingCount() const;
    /// Writes the pending rows in one transaction. Rows that someone else changed meanwhile are left out and kept, as
    /// conflicts. When it throws nothing is written, every edit is still pending, and the cursor is on the row that
    /// the database refused, if it was one row. Inside a Transaction of the caller's, the rows count as written at
    /// once.
    BatchResult updateBatch();
    void cancelBatch();
    /// Drops the current row's edit and its pending changes.
    void cancelRowUpdates();

    /// Holds back the signals for views while many rows are visited; they hear of it once, at the end.
    class ControlsLock
    {
    public:
        explicit ControlsLock(DataSet& dataSet);
        ~ControlsLock();
        Q_DISABLE_COPY_MOVE(ControlsLock)

    private:
        DataSet& m_dataSet;
    };

    // Events. They always come, and their handlers may edit the row. An exception of a handler leaves the operation
    // that called it: open() or requery() with the rows read, edit() before editing, post() with the row still being
    // edited, and Field::setValue() with the value set.
    /// Also after a requery.
    Hook<> afterOpen;
    Hook<> beforeEdit;
    Hook<> beforePost;
    /// A field of the row being edited was set; `previous` may equal its new value.
    Hook<Field&, const QVariant&> fieldChanged;

signals:
    void afterClose();

    // For views. A ControlsLock holds them back, and their handlers must not throw.
    /// Editors must put what was typed into the row now.
    void flushRequested();
    /// The rows or fields are different ones, or in another order.
    void rowsReset();
    /// Values or states changed in rows first to last, which kept their places.
    void rowsChanged(int first, int last);
    /// Another row is current.
    void afterScroll();
    /// Follows each of the last three.
    void dataChanged();

private:
    friend class Field;
    friend class Record;
    friend class ViewOrder;
    struct Definition
    {
        FieldDef def;
        Field::Calculation calculation;
    };

    QVariant value(int row, const Field& field) const;
    const QVariant* ownValue(int row, int column) const;
    bool appendSortCell(ColumnStore& cells, int row, const Field& key) const;
    QVariant storedValue(int row, int column) const;
    /// The same in the form that the database holds it, to be compared or bound (values::held).
    QVariant heldValue(int row, int column) const;
    QVariant baseline(int row, int column) const;
    void assign(Field& field, const QVariant& value);
    int currentRow() const { return m_position < 0 ? -1 : m_order.rowAt(m_position); }
    Record recordOf(int row) const { return {*this, row}; }
    void requireOpen() const;
    void requireRow() const;
    void createFields(std::vector<FieldDef> columns);
    // Reading the rows again, in dataset_refresh.cpp.
    bool refreshWritten();
    void reread();
    bool hasColumnsAsRead(const std::vector<FieldDef>& columns) const;
    bool sameColumnsNow() const;
    void noteWrites(const std::vector<int>& rows, std::optional<qint64> ownRowsBefore);
    RowWriter writer() const;
    void writeNow(int row, RowEdit::Action action);
    void dropCurrentRow(int nextPosition);
    void rearrange(const QString& order, const QString& filter, StatusFilter status);
    void showRows(std::vector<int> view, int currentRow = -1);
    bool changesTheView(const std::vector<int>& pendingRows) const;
    void goToRow(int row);
    void announceBatchEnd(bool rowsMove);
    void announceReset();
    void announceChange(int first, int last);
    void announceScroll();

    Connection& m_connection;
    QString m_commandText;
    Parameters m_parameters;
    std::chrono::seconds m_timeout = defaultTimeout;
    WriteMode m_writeMode = WriteMode::Immediate;
    std::vector<Definition> m_definitions;
    std::vector<TableKey> m_keys;

    State m_state = State::Closed;
    std::vector<std::unique_ptr<Field>> m_fields;
    QStringList m_columnNames;
    RowStore m_store;
    EditOverlay m_edits;
    /// What the rows were read against, and the rows that this dataset has written since.
    std::optional<ReadMark> m_readMark;
    qint64 m_ownRowsAccounted = 0;
    std::vector<int> m_writtenSinceRead;

    ViewOrder m_order{*this};
    int m_position = -1;
    int m_positionBeforeInsert = -1;

    int m_locks = 0;
    bool m_resetWhileLocked = false;
};

} // namespace velmark

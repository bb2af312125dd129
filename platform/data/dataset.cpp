#include "platform/data/dataset.h"

#include "platform/data/query_text.h"
#include "platform/data/row_writer.h"
#include "platform/data/values.h"
#include "platform/system/names.h"

#include <algorithm>

namespace velmark {

namespace {

using Action = RowEdit::Action;
using Kind = DatabaseError::Kind;

QStringList namesOf(const std::vector<FieldDef>& columns)
{
    QStringList names;
    for (const FieldDef& column : columns)
        names.append(column.name);
    return names;
}

void overlay(FieldDef& column, const FieldDef& stated)
{
    if (stated.type != FieldType::Unknown)
        column.type = stated.type;
    if (stated.size != 0)
        column.size = stated.size;
    if (!stated.table.isEmpty()) {
        column.table = stated.table;
        column.column = stated.column;
    }
    column.generated |= stated.generated;
    column.readOnly |= stated.readOnly;
}

/// A cell in the form that the database gives the value: a date without a time of day where the field holds dates,
/// as engines store and read them.
void appendValue(ColumnStore& column, const QVariant& value, FieldType type)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return column.appendNull();
    case QMetaType::Bool:
    case QMetaType::LongLong:
        return column.appendInteger(value.toLongLong());
    case QMetaType::Double:
        return column.appendReal(value.toDouble());
    case QMetaType::QDateTime: {
        const QDateTime moment = value.toDateTime();
        const bool dateOnly = type == FieldType::Date && moment.time() == QTime(0, 0);
        return column.appendText((dateOnly ? values::isoDate(moment.date()) : values::sqlText(moment)).toStdString());
    }
    case QMetaType::QByteArray: {
        const QByteArray& bytes = *static_cast<const QByteArray*>(value.constData());
        return column.appendBlob(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    }
    default:
        // As a fresh read gives it: its bytes, or the text that the server gives for them.
        if (const values::RawText* raw = values::rawTextOf(value)) {
            return raw->read.isNull()
                       ? column.appendText(std::string_view(raw->bytes.constData(), std::size_t(raw->bytes.size())))
                       : column.appendText(raw->read.toStdString());
        }
        return column.appendText(value.toString().toStdString());
    }
}

/// False only when a stored text cannot begin with the ASCII `prefix`, in any case; spares decoding most rows.
bool mayStartWith(const ColumnStore& column, int row, std::string_view prefix)
{
    if (column.kind(row) != ColumnStore::Kind::Text)
        return true;
    const std::string_view text = column.bytes(row);
    for (std::size_t index = 0; index < prefix.size(); ++index) {
        if (index == text.size())
            return false;
        if ((text[index] | prefix[index]) & 0x80)
            return true;
        if ((text[index] | 0x20) != (prefix[index] | 0x20))
            return false;
    }
    return true;
}

QStringView withoutTrailingZeros(QStringView number)
{
    if (!number.contains('.') || number.contains('e'))
        return number;
    while (number.endsWith('0'))
        number.chop(1);
    return number.endsWith('.') ? number.chopped(1) : number;
}

RowWriter::Result write(RowWriter& writer, Action action, const Changes& changes, const RowWriter::Baseline& baseline)
{
    if (action == Action::Insert)
        return writer.insert(changes);
    return action == Action::Delete ? writer.remove(baseline) : writer.update(changes, baseline);
}

} // namespace

DataSet::DataSet(Connection& connection, QString commandText, QObject* parent)
    : QObject(parent)
    , m_connection(connection)
    , m_commandText(std::move(commandText))
{}

DataSet::~DataSet()
{
    // Views hold on to the fields.
    if (isOpen()) {
        m_state = State::Closed;
        m_fields.clear();
        m_locks = 0;
        showRows({});
    }
}

void DataSet::defineField(const FieldDef& def)
{
    defineCalculatedField(def, {});
}

void DataSet::defineCalculatedField(const FieldDef& def, Field::Calculation calculation)
{
    if (std::ranges::none_of(m_definitions, [&](const Definition& d) { return names::same(d.def.name, def.name); }))
        m_definitions.push_back({def, std::move(calculation)});
}

void DataSet::defineKey(const TableKey& key)
{
    m_keys.push_back(key);
}

void DataSet::clearDefinitions()
{
    m_definitions.clear();
    m_keys.clear();
}

void DataSet::open()
{
    if (isOpen())
        return;
    std::vector<int> view;
    try {
        createFields(m_connection.query(m_commandText, m_parameters, m_store, m_timeout, m_readMark));
        m_store.trimSpare();
        view = m_order.opened();
    } catch (...) {
        m_fields.clear();
        m_store.release();
        m_readMark.reset();
        m_order.dropKeptOrder();
        throw;
    }
    m_ownRowsAccounted = m_readMark ? m_readMark->ownRows : 0;
    m_writtenSinceRead.clear();
    m_state = State::Browse;
    showRows(std::move(view));
    afterOpen();
}

void DataSet::createFields(std::vector<FieldDef> columns)
{
    m_columnNames = namesOf(columns);
    if (std::ranges::all_of(columns, &QString::isEmpty, &FieldDef::table)) {
        const QString table = query_text::soleTable(m_commandText);
        for (FieldDef& column : columns)
            column.table = table;
    }

    for (FieldDef& column : columns) {
        const QString name = column.name;
        // A calculated field, or an earlier column, keeps the name.
        const auto stated = std::ranges::find_if(m_definitions, [&](auto& d) { return names::same(d.def.name, name); });
        const bool taken = findField(name) || (stated != m_definitions.end() && stated->calculation);
        if (!taken && stated != m_definitions.end())
            overlay(column, stated->def);
        if (column.column.isEmpty())
            column.column = name;
        if (taken)
            column.name = QString("%1_%2").arg(name).arg(fieldCount());
        m_fields.push_back(std::make_unique<Field>(*this, column, fieldCount()));
    }

    for (const auto& [def, calculation] : m_definitions) {
        if (calculation)
            m_fields.push_back(std::make_unique<Field>(*this, def, fieldCount(), calculation));
        else
            field(def.name);
    }
}

void DataSet::close(Memory memory)
{
    m_order.close(memory == Memory::KeepWithOrder);
    if (!isOpen()) {
        if (memory == Memory::Release)
            m_store.release();
        return;
    }
    m_state = State::Closed;
    m_fields.clear();
    // Either way the next open() of the same query makes room for as many rows at once.
    if (memory == Memory::Release)
        m_store.release();
    else
        m_store.reset(m_store.columnCount());
    m_edits = {};
    m_readMark.reset();
    m_writtenSinceRead.clear();

    // Not even a lock may leave the views with fields that are gone.
    const int locks = std::exchange(m_locks, 0);
    showRows({});
    m_locks = locks;
    emit afterClose();
}

Field& DataSet::field(const QString& name) const
{
    Field* found = findField(name);
    if (!found)
        throw DatabaseError(Kind::Other, QString("Field '%1' not found.").arg(name), m_commandText);
    return *found;
}

Field* DataSet::findField(const QString& name) const
{
    const auto found =
        std::ranges::find_if(m_fields, [&](const auto& field) { return names::same(field->name(), name); });
    return found == m_fields.end() ? nullptr : found->get();
}

QVariant DataSet::value(int row, const Field& field) const
{
    if (row < 0)
        return {};
    if (field.isCalculated())
        return field.m_calculation({*this, row});
    const QVariant* own = ownValue(row, field.index());
    return own ? *own : values::typed(storedValue(row, field.index()), field.type());
}

/// The value of the user's that the row shows in place of the stored one; null where it shows the stored one.
const QVariant* DataSet::ownValue(int row, int column) const
{
    const QVariant* own = isEditing() && row == currentRow() ? m_edits.buffer.find(column) : nullptr;
    if (const RowEdit* edit = m_edits.find(row); edit && !own) {
        own = edit->pending.find(column);
        if (!own && m_order.status() == StatusFilter::Conflicting)
            own = edit->refused.find(column);
    }
    return own;
}

/// Appends the cell that the row sorts by on `key`, where that is not its cell in the store: a value of the user's,
/// or else what the database is known to hold now, in the form that it gives, as the other rows' cells are. False,
/// with nothing appended, where the row sorts by its cell in the store.
bool DataSet::appendSortCell(ColumnStore& cells, int row, const Field& key) const
{
    if (key.isCalculated()) {
        appendValue(cells, value(row, key), key.type());
        return true;
    }
    const int column = key.index();
    const QVariant* shown = ownValue(row, column);
    if (!shown) {
        const RowEdit* edit = m_edits.find(row);
        shown = edit ? edit->stored.find(column) : nullptr;
    }
    if (shown)
        appendValue(cells, *shown, key.type());
    return shown != nullptr;
}

QVariant DataSet::storedValue(int row, int column) const
{
    const RowEdit* edit = m_edits.find(row);
    const QVariant* stored = edit ? edit->stored.find(column) : nullptr;
    return stored ? *stored : m_store.column(column).value(row);
}

QVariant DataSet::heldValue(int row, int column) const
{
    const RowEdit* edit = m_edits.find(row);
    const QVariant* stored = edit ? edit->stored.find(column) : nullptr;
    return stored ? *stored : values::held(m_store.column(column), row);
}

/// The value that the database must still hold for a pending change to be written.
QVariant DataSet::baseline(int row, int column) const
{
    const RowEdit* edit = m_edits.find(row);
    if (!edit)
        return values::held(m_store.column(column), row);
    const QVariant* known = edit->editedFrom.find(column);
    if (!known)
        known = edit->stored.find(column);
    return known ? *known : values::held(m_store.column(column), row);
}

void DataSet::moveTo(int position)
{
    checkBrowseMode();
    position = std::min(std::max(position, 0), recordCount() - 1);
    if (position != m_position) {
        m_position = position;
        announceScroll();
    }
}

bool DataSet::next()
{
    const int before = m_position;
    moveTo(before + 1);
    return m_position > before;
}

bool DataSet::prior()
{
    const int before = m_position;
    moveTo(before - 1);
    return m_position < before;
}

bool DataSet::locate(const QString& fieldName, const QVariant& value, Match match)
{
    checkBrowseMode();
    const Field& sought = field(fieldName);
    const bool byPrefix = match == Match::PrefixIgnoreCase;
    const bool isDecimal = sought.kind() == FieldKind::Float;
    const QString text = values::text(byPrefix ? value : values::typed(value, sought.type()));
    const std::string prefix = text.toStdString();
    const bool isStoredText = !sought.isCalculated() && sought.kind() == FieldKind::String;

    const std::vector<int>& rows = m_order.rows();
    const auto found = std::ranges::find_if(rows, [&](int row) {
        if (isStoredText && !m_edits.find(row) && !mayStartWith(m_store.column(sought.index()), row, prefix))
            return false;
        const QVariant own = this->value(row, sought);
        const QString ownText = values::text(own);
        if (byPrefix)
            return ownText.startsWith(text, Qt::CaseInsensitive);
        if (own.isValid() != value.isValid())
            return false;
        if (isDecimal)
            return withoutTrailingZeros(ownText) == withoutTrailingZeros(text);
        return ownText.compare(text, match == Match::Exact ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0;
    });
    if (found == rows.end())
        return false;
    moveTo(int(found - rows.begin()));
    return true;
}

std::vector<Record> DataSet::records() const
{
    std::vector<Record> all;
    all.reserve(m_order.rows().size());
    for (const int row : m_order.rows())
        all.push_back({*this, row});
    return all;
}

std::vector<Record> DataSet::pendingRecords() const
{
    std::vector<Record> pending;
    for (const int row : m_edits.pendingRows())
        pending.push_back({*this, row});
    return pending;
}

std::vector<Record> DataSet::conflictingRecords() const
{
    std::vector<Record> conflicting;
    for (const int row : m_edits.rows()) {
        if (const Record record{*this, row}; record.isConflicting())
            conflicting.push_back(record);
    }
    return conflicting;
}

void DataSet::setSort(const QString& order)
{
    rearrange(order, m_order.filter(), m_order.status());
}

void DataSet::setFilter(const QString& expression)
{
    rearrange(m_order.sort(), expression, m_order.status());
}

void DataSet::setStatusFilter(StatusFilter filter)
{
    rearrange(m_order.sort(), m_order.filter(), filter);
}

void DataSet::rearrange(const QString& order, const QString& filter, StatusFilter status)
{
    checkBrowseMode();
    std::vector<int> view = m_order.rearranged(order, filter, status);
    if (isOpen())
        showRows(std::move(view));
}

void DataSet::showRows(std::vector<int> view, int currentRow)
{
    m_order.show(std::move(view));
    const int current = m_order.positionOf(currentRow);
    m_position = current >= 0 ? current : std::min(0, recordCount() - 1);
    announceReset();
}

void DataSet::requireOpen() const
{
    if (!isOpen())
        throw DatabaseError(Kind::Other, "The list is not open.", m_commandText);
}

void DataSet::requireRow() const
{
    if (isEmpty())
        throw DatabaseError(Kind::Other, "There is no current row.", m_commandText);
}

void DataSet::edit()
{
    if (isEditing())
        return;
    requireRow();
    beforeEdit();
    m_state = State::Edit;
    announceChange(m_position, m_position);
}

void DataSet::insert()
{
    requireOpen();
    checkBrowseMode();
    const int row = m_store.appendNullRow();
    m_edits.at(row).absent = true;
    m_order.append(row);
    m_positionBeforeInsert = std::exchange(m_position, recordCount() - 1);
    m_state = State::Insert;
    announceReset();
}

void DataSet::assign(Field& field, const QVariant& value)
{
    if (!isEditing())
        throw DatabaseError(Kind::Other, QString("%1 cannot be set: the row is not being edited.").arg(field.name()));
    if (field.isCalculated() || field.isReadOnly())
        throw DatabaseError(Kind::Refused, QString("%1 cannot be changed.").arg(field.name()));

    // Reading the value that was there costs a conversion, which only handlers need.
    const bool heard = fieldChanged.hasHandlers();
    const QVariant previous = heard ? field.value() : QVariant();
    m_edits.buffer.set(field.index(), values::accepted(value, field.def()));
    if (heard)
        fieldChanged(field, previous);
    announceChange(m_position, m_position);
}

void DataSet::post()
{
    if (!isEditing())
        return;
    if (m_edits.buffer.empty() && m_state == State::Edit)
        return cancel();
    beforePost();
    if (!isEditing()) // A handler has cancelled the edit.
        return;

    const int row = currentRow();
    const Action action = m_state == State::Insert ? Action::Insert : Action::Update;
    if (m_writeMode == WriteMode::Immediate) {
        writeNow(row, action);
    } else {
        RowEdit& edit = m_edits.at(row);
        // The buffer makes room at once for as many values as this row had, as the next row of a bulk edit has.
        const std::size_t room = m_edits.buffer.size();
        edit.pending.absorb(m_edits.buffer);
        m_edits.buffer.reserve(room);
        if (edit.action == Action::None)
            m_edits.setAction(row, action);
    }
    m_state = State::Browse;
    announceChange(m_position, m_position);
}

void DataSet::writeNow(int row, Action action)
{
    const std::optional<qint64> ownRowsBefore = m_connection.ownRowChanges();
    Transaction transaction(m_connection);
    RowWriter rowWriter = writer();
    auto result = write(rowWriter, action, m_edits.buffer, [&](int column) { return heldValue(row, column); });
    if (!result.written)
        throw DatabaseError(Kind::Conflict, "The row was changed or deleted by someone else since it was read.");
    transaction.commit();
    noteWrites({row}, ownRowsBefore);

    if (result.storedAsWritten) {
        Changes written = m_edits.buffer;
        written.absorb(result.stored);
        result.stored = std::move(written);
    }
    m_edits.buffer.clear();
    m_edits.setAction(row, action);
    m_edits.settle(row, true, result.stored);
}

void DataSet::cancel()
{
    if (!isEditing())
        return;
    m_edits.buffer.clear();
    if (std::exchange(m_state, State::Browse) == State::Insert)
        dropCurrentRow(m_positionBeforeInsert);
    else
        announceChange(m_position, m_position);
}

void DataSet::remove()
{
    if (m_state == State::Insert)
        return cancel();
    cancel();
    requireRow();

    const int row = currentRow();
    if (m_writeMode == WriteMode::Immediate) {
        writeNow(row, Action::Delete);
    } else {
        const bool neverWritten = m_edits.at(row).action == Action::Insert;
        m_edits.cancel(row);
        if (!neverWritten)
            m_edits.setAction(row, Action::Delete);
    }
    dropCurrentRow(m_position);
}

void DataSet::dropCurrentRow(int nextPosition)
{
    m_order.erase(m_position);
    m_position = std::min(nextPosition, recordCount() - 1);
    announceReset();
}

void DataSet::checkBrowseMode()
{
    if (m_locks == 0 && isOpen())
        emit flushRequested();
    if (m_edits.buffer.empty())
        cancel();
    else
        post();
}

int DataSet::pendingCount() const
{
    return m_edits.pendingCount();
}

RowWriter DataSet::writer() const
{
    std::vector<FieldDef> columns;
    columns.reserve(m_store.columnCount());
    for (int index = 0; index < m_store.columnCount(); ++index)
        columns.push_back(field(index).def());
    return {m_connection, std::move(columns), m_keys, m_timeout};
}

BatchResult DataSet::updateBatch()
{
    checkBrowseMode();
    const std::vector<int> rows = m_edits.pendingRows();
    if (rows.empty())
        return {};

    std::vector<RowWriter::Result> results;
    results.reserve(rows.size());
    bool rowsMove = m_order.status() != StatusFilter::None;
    const std::optional<qint64> ownRowsBefore = m_connection.ownRowChanges();
    try {
        Transaction transaction(m_connection);
        RowWriter rowWriter = writer();
        for (std::size_t index = 0; index < rows.size(); ++index) {
            // Each row's statement leaves time to fetch the next rows' edits.
            m_edits.prefetch(rows, index, 2);
            const int row = rows[index];
            const RowEdit& edit = *m_edits.find(row);
            rowsMove = rowsMove || edit.absent || edit.action != Action::Update;
            const auto before = [this, row](int column) { return baseline(row, column); };
            results.push_back(write(rowWriter, edit.action, edit.pending, before));
        }
        transaction.commit();
    } catch (const DatabaseError& error) {
        if (error.kind() == Kind::Refused && results.size() < rows.size())
            goToRow(rows[results.size()]);
        throw;
    }
    noteWrites(rows, ownRowsBefore);

    // Only now: a commit that fails must leave every edit pending.
    BatchResult batch;
    for (std::size_t index = 0; index < rows.size(); ++index) {
        m_edits.prefetch(rows, index, 16);
        RowWriter::Result& result = results[index];
        ++(result.written ? batch.written : batch.conflicts);
        m_edits.settle(rows[index], result.written, result.stored, result.storedAsWritten);
    }
    announceBatchEnd(rowsMove);
    return batch;
}

void DataSet::cancelBatch()
{
    cancel();
    const std::vector<int> rows = m_edits.pendingRows();
    const bool rowsMove = changesTheView(rows);
    for (const int row : rows)
        m_edits.cancel(row);
    announceBatchEnd(rowsMove);
}

void DataSet::cancelRowUpdates()
{
    if (m_state == State::Insert)
        return cancel();
    cancel();
    if (isEmpty() || !current().isPending())
        return;
    const bool wasNew = m_edits.find(currentRow())->action == Action::Insert;
    m_edits.cancel(currentRow());
    if (wasNew)
        dropCurrentRow(m_position);
    else
        announceChange(m_position, m_position);
}

/// Whether rows come or go when these stop being pending.
bool DataSet::changesTheView(const std::vector<int>& pendingRows) const
{
    return m_order.status() != StatusFilter::None || std::ranges::any_of(pendingRows, [this](int row) {
               const RowEdit* edit = m_edits.find(row);
               return edit->absent || edit->action != Action::Update;
           });
}

void DataSet::goToRow(int row)
{
    if (const int position = m_order.positionOf(row); position >= 0)
        moveTo(position);
}

void DataSet::announceBatchEnd(bool rowsMove)
{
    if (rowsMove && isOpen())
        showRows(m_order.arranged(), currentRow());
    else
        announceChange(0, recordCount() - 1);
}

void DataSet::announceReset()
{
    m_resetWhileLocked = m_locks > 0;
    if (m_locks > 0)
        return;
    emit rowsReset();
    announceScroll();
}

void DataSet::announceChange(int first, int last)
{
    if (m_locks > 0)
        return;
    if (first >= 0 && last >= first)
        emit rowsChanged(first, last);
    emit dataChanged();
}

void DataSet::announceScroll()
{
    if (m_locks > 0)
        return;
    emit afterScroll();
    emit dataChanged();
}

DataSet::ControlsLock::ControlsLock(DataSet& dataSet)
    : m_dataSet(dataSet)
{
    if (dataSet.m_locks == 0 && dataSet.isOpen())
        emit dataSet.flushRequested();
    ++dataSet.m_locks;
}

DataSet::ControlsLock::~ControlsLock()
{
    if (--m_dataSet.m_locks > 0)
        return;
    if (m_dataSet.m_resetWhileLocked) {
        m_dataSet.announceReset();
    } else {
        m_dataSet.announceChange(0, m_dataSet.recordCount() - 1);
        m_dataSet.announceScroll();
    }
}

} // namespace velmark

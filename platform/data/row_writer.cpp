#include "platform/data/row_writer.h"

#include "platform/data/values.h"
#include "platform/system/names.h"

#include <algorithm>

namespace velmark {

namespace {

using namespace std::chrono_literals;

/// A statement on one row is slow only while it waits for someone else's lock, and meanwhile ours hold up the tills.
constexpr std::chrono::seconds longestWait = 15s;

template <typename Predicate>
int indexWhere(const std::vector<FieldDef>& columns, Predicate predicate)
{
    const auto found = std::ranges::find_if(columns, predicate);
    return found == columns.end() ? -1 : int(found - columns.begin());
}

[[noreturn]] void fail(const QString& message)
{
    throw DatabaseError(DatabaseError::Kind::Other, message);
}

[[noreturn]] void failAsAmbiguous(const QString& table, const QStringList& key)
{
    fail(QString("%1 has several rows with the same %2.").arg(table, key.join(", ")));
}

/// The text read, or the bytes that the column holds where the server gave a "?" for a character that it could not
/// convert: that text reads the same as others, the one read first among them.
QVariant asHeld(QVariant read, const ColumnStore& bytes)
{
    if (read.typeId() != QMetaType::QString || bytes.kind(0) == ColumnStore::Kind::Null)
        return read;
    const QString& text = *static_cast<const QString*>(read.constData());
    const std::string_view held = bytes.bytes(0);
    if (!text.contains(u'?') || std::ranges::count(held, '?') == text.count(u'?'))
        return read;
    return values::rawText(QByteArrayView(held), text);
}

/// The row's values once the changes are written.
RowWriter::Baseline afterwards(const Changes& changes, const RowWriter::Baseline& baseline)
{
    return [&changes, &baseline](int column) {
        const QVariant* changed = changes.find(column);
        return changed ? *changed : baseline(column);
    };
}

} // namespace

RowWriter::RowWriter(Connection& connection, std::vector<FieldDef> columns, std::vector<TableKey> keys,
                     std::chrono::seconds timeout)
    : m_connection(connection)
    , m_driver(connection.driver())
    , m_columns(std::move(columns))
    , m_keys(std::move(keys))
    , m_timeout(timeout > 0s ? std::min(timeout, longestWait) : longestWait)
{}

RowWriter::Result RowWriter::update(const Changes& changes, const Baseline& baseline)
{
    const std::vector<TablePlan>& plans = plansFor(changes);
    for (const TablePlan& plan : plans) {
        if (plan.keyMayReadOtherwise && !reachesRowRead(plan.table, plan.key, baseline))
            return {};
    }
    if (!plans.front().guardedUpdate)
        return writeAfterReading(plans, changes, baseline);

    Result result;
    m_stored.clear();
    m_stored.reserve(changes.size());
    for (std::size_t index = 0; index < plans.size(); ++index) {
        if (writeGuarded(plans, index, changes, baseline, m_stored))
            continue;
        // The first statement checked the later tables too, so nothing has been written yet.
        if (index == 0)
            return writeAfterReading(plans, changes, baseline);
        // A value stored again, which some engines count as no row, or someone else's change since the first table.
        const Result rest = writeAfterReading(std::span(plans).subspan(index, 1), changes, baseline);
        if (!rest.written) {
            throw DatabaseError(
                DatabaseError::Kind::Busy,
                QString("A row of %1 was changed by someone else while it was being written.").arg(plans[index].table));
        }
        for (const auto& [column, value] : rest.stored)
            result.stored.set(column, value);
    }
    result.written = true;
    if (result.stored.empty() && !m_stored.empty())
        std::swap(result.stored, m_stored);
    for (const auto& [column, value] : m_stored)
        result.stored.set(column, value);
    // Where every value was read back, as on engines that cannot tell, the row's own are not needed.
    result.storedAsWritten = result.stored.size() < changes.size();
    return result;
}

bool RowWriter::writeGuarded(const std::vector<TablePlan>& plans, std::size_t index, const Changes& changes,
                             const Baseline& baseline, Changes& stored)
{
    const TablePlan& plan = plans[index];
    plan.guardedUpdate.bind(changes, baseline, m_parameters);
    // A text held as its bytes is compared here: an engine may take a parameter only for text that it can convert.
    if (std::ranges::any_of(m_parameters, [](const QVariant& value) { return values::rawText(value) != nullptr; }))
        return false;
    const qint64 matched = plan.guardedUpdate.execute(m_parameters);
    if (matched > 1) // The caller's transaction brings them back.
        failAsAmbiguous(plan.table, plan.key.names);
    if (matched == 0)
        return false;

    // The engine may round, pad or convert, and the next edit is checked against what it really holds.
    for (std::size_t at = 0; at < plan.columns.size(); ++at) {
        const Driver::StoredForm& form = plan.storedForms[at];
        const QVariant& written = *changes.find(plan.columns[at]);
        std::optional<QVariant> value = form ? form(written) : std::nullopt;
        if (!value) {
            if (!readRow(plan, afterwards(changes, baseline), stored))
                fail(QString("The row that was written to %1 cannot be found again.").arg(plan.table));
            return true;
        }
        // Mostly the engine keeps what it is given, and the row's own values need not be copied.
        if (!values::identical(*value, written))
            stored.set(plan.columns[at], std::move(*value));
    }
    return true;
}

RowWriter::Result RowWriter::writeAfterReading(std::span<const TablePlan> plans, const Changes& changes,
                                               const Baseline& baseline)
{
    // Every table is read before any is written, so that a conflict leaves the whole row alone.
    Result result;
    for (const TablePlan& plan : plans) {
        if (!readRow(plan, baseline, result.stored))
            return result;
    }
    const auto unchanged = [&](const Changes::Change& change) {
        return values::identical(change.value, baseline(change.column));
    };
    if (std::ranges::all_of(result.stored, unchanged)) {
        writeByKey(plans, changes, baseline, result.stored);
        result.written = true;
        return result;
    }

    // The row may already hold what would be written, say when the reply to our own commit was lost. Only writing
    // tells, since the engine may round, pad or convert.
    const Dialect& dialect = m_driver.dialect();
    if (dialect.savepoint.isEmpty())
        return result;
    const Changes before = result.stored;
    runSavepointStatement(dialect.savepoint);
    writeByKey(plans, changes, baseline, result.stored);
    const bool alreadyHeld = std::ranges::all_of(before, [&](const Changes::Change& change) {
        return unchanged(change) || values::identical(*result.stored.find(change.column), change.value);
    });
    if (!alreadyHeld) {
        runSavepointStatement(dialect.rollbackToSavepoint);
        result.stored = before;
    }
    runSavepointStatement(dialect.releaseSavepoint);
    result.written = alreadyHeld;
    return result;
}

void RowWriter::writeByKey(std::span<const TablePlan> plans, const Changes& changes, const Baseline& baseline,
                           Changes& stored)
{
    for (const TablePlan& plan : plans) {
        plan.update.bind(changes, baseline, m_parameters);
        plan.update.execute(m_parameters);

        // The engine may have rounded or padded, and the next edit is checked against what it really holds.
        if (!readRow(plan, afterwards(changes, baseline), stored))
            fail(QString("The row that was written to %1 cannot be found again.").arg(plan.table));
    }
}

void RowWriter::runSavepointStatement(const QString& pattern)
{
    if (!pattern.isEmpty())
        m_driver.prepare(pattern.arg("velmark_row"), m_timeout)->execute({});
}

RowWriter::Result RowWriter::insert(const Changes& values)
{
    if (values.empty())
        throw DatabaseError(DatabaseError::Kind::Refused, "The new row has no values.");

    const QString table = tableOf(values.begin()->column);
    std::vector<int> given;
    m_parameters.clear();
    for (const auto& [column, value] : values) {
        if (!names::same(tableOf(column), table))
            fail("A new row cannot be written to more than one table.");
        given.push_back(column);
        m_parameters.push_back(value);
    }
    const Key key = findKey(table);
    const QString sql = QString("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(m_driver.dialect().quoted(table), columnList(given),
                                 QStringList(qsizetype(given.size()), "?").join(", "));
    m_driver.prepare(sql, m_timeout)->execute(m_parameters);

    Result result{true, values};
    const auto valueOf = [&](int column) {
        const QVariant* value = result.stored.find(column);
        return value ? *value : QVariant();
    };
    if (key.columns.empty())
        return result;

    std::vector<int> all;
    for (int column = 0; column < int(m_columns.size()); ++column) {
        if (names::same(m_columns[column].table, table))
            all.push_back(column);
    }
    const TablePlan plan = makePlan(table, all, key);
    const QString& lastKeyQuery = m_driver.dialect().lastKeyQuery;
    // MySQL also numbers a row whose key is given as 0, so only looking tells whether the key was generated.
    if (readRow(plan, valueOf, result.stored) || lastKeyQuery.isEmpty())
        return result;
    for (const int column : key.columns) {
        if (m_columns[column].generated)
            result.stored.set(column, values::typed(m_connection.scalar(lastKeyQuery), FieldType::LargeInt));
    }
    readRow(plan, valueOf, result.stored);
    return result;
}

RowWriter::Result RowWriter::remove(const Baseline& baseline)
{
    const QString table = mainTable();
    const Key key = requireKey(table);
    if (keyMayReadOtherwise(key) && !reachesRowRead(table, key, baseline))
        return {};
    m_parameters.clear();
    for (const int column : key.columns)
        m_parameters.push_back(baseline(column));

    const QString sql = "DELETE FROM " + m_driver.dialect().quoted(table) + whereKey(key);
    const qint64 deleted = m_driver.prepare(sql, m_timeout)->execute(m_parameters);
    if (deleted > 1) // The caller's transaction brings them back.
        failAsAmbiguous(table, key.names);
    return {deleted != 0, {}};
}

std::vector<int> RowWriter::identityColumns()
{
    const QString table = mainTable();
    return table.isEmpty() ? std::vector<int>() : findKey(table).columns;
}

const std::vector<RowWriter::TablePlan>& RowWriter::plansFor(const Changes& changes)
{
    // Rows of a batch tend to change the same columns.
    if (m_lastPlans && std::ranges::equal(changes, m_changedColumns, {}, &Changes::Change::column))
        return *m_lastPlans;
    m_changedColumns.clear();
    for (const auto& change : changes)
        m_changedColumns.push_back(change.column);
    if (const auto known = m_plans.find(m_changedColumns); known != m_plans.end())
        return *(m_lastPlans = &known->second);

    std::map<QString, std::vector<int>> columnsByTable;
    for (const int column : m_changedColumns)
        columnsByTable[tableOf(column).toLower()].push_back(column);

    std::vector<TablePlan> plans;
    for (const auto& [name, columns] : columnsByTable) {
        const QString& table = tableOf(columns.front());
        TablePlan plan = makePlan(table, columns, requireKey(table));
        plan.update = updateByKey(plan);
        for (const int column : plan.columns)
            plan.storedForms.push_back(m_driver.storedForm(plan.table, m_columns[column].column));
        plans.push_back(std::move(plan));
    }
    const bool guarded =
        std::ranges::all_of(m_changedColumns, [this](int column) { return !sameValue(column).isEmpty(); });
    for (std::size_t index = 0; guarded && index < plans.size(); ++index)
        plans[index].guardedUpdate = guardedUpdate(plans, index);
    return *(m_lastPlans = &(m_plans[m_changedColumns] = std::move(plans)));
}

void RowWriter::RowUpdate::append(const QString& pattern, const QString& quotedName, int column, Value value)
{
    m_sql += pattern.arg(quotedName);
    if (const int uses = int(pattern.count(u'?')); uses > 0)
        m_parameters.push_back({column, value, uses});
}

void RowWriter::RowUpdate::prepare(Driver& driver, std::chrono::seconds timeout)
{
    m_statement = driver.prepare(m_sql, timeout);
}

void RowWriter::RowUpdate::bind(const Changes& changes, const Baseline& baseline,
                                std::vector<QVariant>& parameters) const
{
    parameters.clear();
    for (const Parameter& parameter : m_parameters) {
        QVariant value =
            parameter.value == Value::Written ? *changes.find(parameter.column) : baseline(parameter.column);
        for (int use = 1; use < parameter.uses; ++use)
            parameters.push_back(value);
        parameters.push_back(std::move(value));
    }
}

RowWriter::RowUpdate RowWriter::updateByKey(const TablePlan& plan)
{
    RowUpdate update;
    appendSetAndKey(update, plan);
    update.prepare(m_driver, m_timeout);
    return update;
}

RowWriter::RowUpdate RowWriter::guardedUpdate(const std::vector<TablePlan>& plans, std::size_t index)
{
    RowUpdate update;
    appendSetAndKey(update, plans[index]);
    appendGuards(update, plans[index]);
    if (index == 0) {
        for (const TablePlan& later : std::span(plans).subspan(1)) {
            update.append(" AND EXISTS (SELECT 1 FROM " + m_driver.dialect().quoted(later.table));
            appendWhereKey(update, later.key);
            appendGuards(update, later);
            update.append(")");
        }
    }
    update.prepare(m_driver, m_timeout);
    return update;
}

void RowWriter::appendSetAndKey(RowUpdate& update, const TablePlan& plan) const
{
    update.append("UPDATE " + m_driver.dialect().quoted(plan.table) + " SET ");
    for (std::size_t index = 0; index < plan.columns.size(); ++index) {
        const int column = plan.columns[index];
        update.append(index == 0 ? "%1 = ?" : ", %1 = ?", m_driver.dialect().quoted(m_columns[column].column), column,
                      RowUpdate::Value::Written);
    }
    appendWhereKey(update, plan.key);
}

void RowWriter::appendWhereKey(RowUpdate& update, const Key& key) const
{
    for (qsizetype index = 0; index < key.names.size(); ++index) {
        update.append(index == 0 ? " WHERE %1 = ?" : " AND %1 = ?", m_driver.dialect().quoted(key.names[index]),
                      key.columns[index], RowUpdate::Value::Read);
    }
}

/// The columns still hold what was read.
void RowWriter::appendGuards(RowUpdate& update, const TablePlan& plan) const
{
    for (const int column : plan.columns) {
        update.append(" AND (" + sameValue(column) + ')', m_driver.dialect().quoted(m_columns[column].column), column,
                      RowUpdate::Value::Read);
    }
}

QString RowWriter::sameValue(int column) const
{
    const Dialect& dialect = m_driver.dialect();
    const FieldType type = m_columns[column].type;
    const QString* chosen = &dialect.sameValue;
    if (kindOf(type) == FieldKind::String)
        chosen = &dialect.sameText;
    else if (kindOf(type) == FieldKind::Integer || kindOf(type) == FieldKind::Boolean || type == FieldType::Decimal
             || type == FieldType::Currency)
        chosen = &dialect.sameExactNumber;
    return chosen->isEmpty() ? dialect.sameValue : *chosen;
}

RowWriter::TablePlan RowWriter::makePlan(const QString& table, std::vector<int> columns, const Key& key)
{
    const Dialect& dialect = m_driver.dialect();
    QString selected = columnList(columns);
    std::vector<int> bytesAt;
    int next = int(columns.size());
    for (const int column : columns) {
        const bool asBytes = !dialect.textBytes.isEmpty() && kindOf(m_columns[column].type) == FieldKind::String;
        bytesAt.push_back(asBytes ? next++ : -1);
        if (asBytes)
            selected += ", " + dialect.textBytes.arg(dialect.quoted(m_columns[column].column));
    }
    const QStringList words{"SELECT",      selected,          "FROM", dialect.quoted(table), dialect.lockHint,
                            whereKey(key), dialect.lockSuffix};
    TablePlan plan{table, key, std::move(columns), m_driver.prepare(words.join(' ').trimmed(), m_timeout)};
    plan.bytesAt = std::move(bytesAt);
    plan.keyMayReadOtherwise = keyMayReadOtherwise(key);
    return plan;
}

bool RowWriter::keyMayReadOtherwise(const Key& key) const
{
    return !m_driver.dialect().textBytes.isEmpty() && std::ranges::any_of(key.columns, [this](int column) {
        return kindOf(m_columns[column].type) == FieldKind::String;
    });
}

/// Whether the key, as it was read, reaches the row that it was read from and no other. The server gives "?" for each
/// character that the connection's character set lacks, so a till's bytes 5A FC read as "Z?", and `key = 'Z?'`
/// reaches the row whose key holds a "?" there, or none. Such a key is taken for its row only when one row of the
/// table alone reads as it and the key reaches that row alone. The rows that may read as it are found by LIKE, with
/// "_" for each "?", and their keys compared here as the server gives them. What this cannot tell is a row read that
/// has gone since, while another that reads the same stays: only the bytes read with the list would.
bool RowWriter::reachesRowRead(const QString& table, const Key& key, const Baseline& baseline)
{
    const auto readsWithQuestionMark = [](const QVariant& part) {
        return part.typeId() == QMetaType::QString && static_cast<const QString*>(part.constData())->contains(u'?');
    };
    // Most keys hold none, and cost no more than this.
    if (std::ranges::none_of(key.columns, [&](int column) { return readsWithQuestionMark(baseline(column)); }))
        return true;
    std::vector<QVariant> parts;
    QString lossy;
    for (const int column : key.columns) {
        parts.push_back(baseline(column));
        lossy += readsWithQuestionMark(parts.back()) ? u'?' : u'=';
    }

    const Dialect& dialect = m_driver.dialect();
    std::unique_ptr<Statement>& check = m_keyChecks[{table.toLower(), lossy}];
    if (!check) {
        QStringList names;
        QStringList reached;
        QStringList mayRead;
        for (qsizetype index = 0; index < key.names.size(); ++index) {
            names.append(dialect.quoted(key.names[index]));
            reached.append(names.back() + " = ?");
            mayRead.append(names.back() + (lossy[index] == u'?' ? " LIKE ? ESCAPE '!'" : " = ?"));
        }
        const QString sql = QString("SELECT %1, %2 FROM %3 WHERE %2 OR %4")
                                .arg(names.join(", "), '(' + reached.join(" AND ") + ')', dialect.quoted(table),
                                     '(' + mayRead.join(" AND ") + ')');
        check = m_driver.prepare(sql, m_timeout);
    }

    m_parameters.assign(parts.begin(), parts.end());
    m_parameters.insert(m_parameters.end(), parts.begin(), parts.end());
    for (qsizetype index = 0; index < lossy.size(); ++index) {
        if (lossy[index] != u'?') {
            m_parameters.push_back(parts[index]);
            continue;
        }
        QString pattern = parts[index].toString();
        pattern.replace(u'!', "!!").replace(u'%', "!%").replace(u'_', "!_").replace(u'?', u'_');
        m_parameters.push_back(pattern);
    }
    check->query(m_parameters, m_row);

    const int flag = int(parts.size());
    int reachedRow = -1;
    int readers = 0;
    int reader = -1;
    for (int row = 0; row < m_row.rowCount(); ++row) {
        if (m_row.column(flag).kind(row) == ColumnStore::Kind::Integer && m_row.column(flag).integer(row) != 0) {
            if (reachedRow >= 0)
                failAsAmbiguous(table, key.names);
            reachedRow = row;
        }
        bool readsAsKey = true;
        for (int index = 0; index < flag && readsAsKey; ++index) {
            // The engine compares other values exactly: numbers, and texts held as their bytes.
            readsAsKey = parts[index].typeId() != QMetaType::QString
                         || values::identical(values::held(m_row.column(index), row), parts[index]);
        }
        if (readsAsKey) {
            ++readers;
            reader = row;
        }
    }
    return reachedRow >= 0 && readers == 1 && reader == reachedRow;
}

bool RowWriter::readRow(const TablePlan& plan, const Baseline& keyValue, Changes& into)
{
    m_parameters.clear();
    for (const int column : plan.key.columns)
        m_parameters.push_back(keyValue(column));
    plan.select->query(m_parameters, m_row);
    if (m_row.rowCount() > 1)
        failAsAmbiguous(plan.table, plan.key.names);
    if (m_row.rowCount() == 0)
        return false;
    for (int index = 0; index < int(plan.columns.size()); ++index) {
        QVariant value = values::held(m_row.column(index), 0);
        if (const int bytes = plan.bytesAt[index]; bytes >= 0)
            value = asHeld(std::move(value), m_row.column(bytes));
        into.set(plan.columns[index], std::move(value));
    }
    return true;
}

RowWriter::Key RowWriter::findKey(const QString& table)
{
    const auto fieldNamed = [this](const QString& name) {
        return indexWhere(m_columns, [&](const FieldDef& def) { return names::same(def.name, name); });
    };

    Key key;
    const auto stated = std::ranges::find_if(m_keys, [&](const TableKey& k) { return names::same(k.table, table); });
    if (stated != m_keys.end()) {
        for (const TableKey::Part& part : stated->parts) {
            key.names.append(part.column);
            key.columns.push_back(fieldNamed(part.field));
        }
    } else {
        key.names = m_driver.keyColumns(table);
        for (const QString& name : std::as_const(key.names)) {
            key.columns.push_back(indexWhere(m_columns, [&](const FieldDef& def) {
                return names::same(def.table, table) && names::same(def.column, name);
            }));
        }
    }
    return std::ranges::count(key.columns, -1) == 0 ? key : Key();
}

RowWriter::Key RowWriter::requireKey(const QString& table)
{
    Key key = findKey(table);
    if (key.columns.empty())
        fail(QString("Rows of %1 cannot be changed, because the query does not give their key.").arg(table));
    return key;
}

QString RowWriter::mainTable() const
{
    if (!m_keys.empty())
        return m_keys.front().table;
    const int column = indexWhere(m_columns, [](const FieldDef& def) { return !def.table.isEmpty(); });
    return column < 0 ? QString() : m_columns[column].table;
}

const QString& RowWriter::tableOf(int column) const
{
    const FieldDef& def = m_columns[column];
    if (def.table.isEmpty())
        fail(QString("%1 cannot be changed, because it is not a column of a table.").arg(def.name));
    return def.table;
}

QString RowWriter::columnList(const std::vector<int>& columns) const
{
    QStringList list;
    for (const int column : columns)
        list.append(m_driver.dialect().quoted(m_columns[column].column));
    return list.join(", ");
}

QString RowWriter::whereKey(const Key& key) const
{
    QStringList conditions;
    for (const QString& name : key.names)
        conditions.append(m_driver.dialect().quoted(name) + " = ?");
    return " WHERE " + conditions.join(" AND ");
}

} // namespace velmark

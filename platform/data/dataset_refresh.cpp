#include "platform/data/dataset.h"

#include "platform/data/query_text.h"
#include "platform/data/row_writer.h"
#include "platform/data/values.h"
#include "platform/system/names.h"

#include <QMultiHash>

#include <algorithm>
#include <set>

// The reading again of a dataset's rows: after a commit only the rows written, where the database tells that nothing
// else changed, else the whole result over the rows before, which keep their edits, what became of them, and their
// order where they can.

namespace velmark {

namespace {

using Action = RowEdit::Action;
using Kind = DatabaseError::Kind;

/// The rows written are read again by one statement whose IN list takes a parameter for each: this many stays well
/// inside what an engine takes in one statement (32,766 on SQLite as built by default, 65,535 on MariaDB).
constexpr std::size_t mostRowsReadByKey = 10'000;

/// Each part of the key with its kind and its length before it, so that no text, whatever it holds, reads as another
/// key's parts: a text may hold U+0000, or begin with the mark of a text held as its bytes.
QString identityOf(const std::vector<int>& columns, const std::function<QVariant(int)>& value)
{
    QString identity;
    for (const int column : columns) {
        const QVariant part = value(column);
        QChar kind = u't';
        QString content;
        if (const QByteArray* raw = values::rawText(part)) {
            kind = u'r';
            content = QString::fromLatin1(raw->toHex());
        } else if (part.typeId() == QMetaType::QByteArray) {
            kind = u'b';
            content = QString::fromLatin1(part.toByteArray().toHex());
        } else {
            content = part.toString();
        }
        identity += kind + QString::number(content.size()) + u':' + content;
    }
    return identity;
}

/// The first part of an identity, as identityOf() gives it.
QStringView firstPartOf(QStringView identity)
{
    const qsizetype colon = identity.indexOf(u':');
    return identity.sliced(colon + 1, identity.sliced(1, colon - 1).toLongLong());
}

/// The entry of a row that has just been read again: pending changes are still checked against the old values.
RowEdit carriedOver(RowEdit edit, const RowWriter::Baseline& oldValue)
{
    edit.absent = false;
    edit.stored.clear();
    for (const auto& change : edit.pending)
        edit.editedFrom.set(change.column, oldValue(change.column));
    return edit;
}

/// Keeps in `stored` the bytes that a row was known to hold, where the server reads them as a text that tells less
/// and the row read again still gives that text: other bytes would read the same, and so would the bytes known.
void keepBytes(Changes& stored, const Changes& known, const std::function<QVariant(int)>& readAgain)
{
    for (const auto& [column, value] : known) {
        const values::RawText* raw = values::rawTextOf(value);
        if (raw && !raw->read.isNull() && values::identical(readAgain(column), raw->read))
            stored.set(column, value);
    }
}

} // namespace

void DataSet::requery()
{
    m_order.dropKeptOrder();
    if (!isOpen())
        return open();
    checkBrowseMode();
    if (!refreshWritten())
        reread();
    afterOpen();
}

/// Reads again only the rows that this dataset wrote since the rows were read, where the database can tell that
/// nothing else has changed since. False when the whole result must be read again.
bool DataSet::refreshWritten()
{
    std::vector<int> written = std::exchange(m_writtenSinceRead, {});
    std::ranges::sort(written);
    written.erase(std::unique(written.begin(), written.end()), written.end());
    if (!m_readMark || written.empty() || written.size() > mostRowsReadByKey
        || !query_text::readsRowsApart(m_commandText))
        return false;
    const std::vector<int> key = writer().identityColumns();
    if (key.size() != 1 || std::ranges::count_if(m_columnNames, [&](const QString& name) {
                               return names::same(name, m_columnNames[key.front()]);
                           }) != 1)
        return false;

    Parameters parameters = m_parameters;
    QStringList placeholders;
    for (const int row : written) {
        const QVariant identity = heldValue(row, key.front());
        if (!identity.isValid())
            return false;
        const QString name = "velmark_row_" + QString::number(placeholders.size());
        parameters.insert(name, identity);
        placeholders.append(':' + name);
    }
    const QString sql =
        query_text::rowsWhere(m_commandText, m_connection.driver().dialect().quoted(m_columnNames[key.front()])
                                                 + " IN (" + placeholders.join(", ") + ')');
    RowStore fresh;
    std::optional<ReadMark> mark;
    try {
        if (!hasColumnsAsRead(m_connection.query(sql, parameters, fresh, m_timeout, mark)))
            return false;
    } catch (const DatabaseError&) {
        return false; // The whole read will tell what is wrong, if anything is.
    }
    if (mark != ReadMark{m_readMark->session, m_readMark->outside, m_ownRowsAccounted})
        return false;

    QHash<QString, int> freshRows;
    for (int row = 0; row < fresh.rowCount(); ++row) {
        const QString identity = identityOf(key, [&](int column) { return values::held(fresh.column(column), row); });
        if (freshRows.contains(identity))
            return false;
        freshRows.insert(identity, row);
    }

    const int current = currentRow();
    for (const int row : written) {
        const RowEdit& edit = *m_edits.find(row);
        const auto place = freshRows.constFind(identityOf(key, [&](int column) { return heldValue(row, column); }));
        if (place == freshRows.cend()) {
            m_edits.at(row).absent = true;
            continue;
        }
        RowEdit renewed = carriedOver(edit, [&](int column) { return baseline(row, column); });
        for (int column = 0; column < fresh.columnCount(); ++column)
            renewed.stored.set(column, values::held(fresh.column(column), *place));
        keepBytes(renewed.stored, edit.stored, [&](int column) { return values::held(fresh.column(column), *place); });
        m_edits.put(row, std::move(renewed));
    }

    // Rows move only when their values or their edits changed, so only those need a place.
    showRows(m_order.withMoved(m_edits.rows()), current);
    return true;
}

/// Reads the whole result over the old rows, so that the two are never held at once.
void DataSet::reread()
{
    std::vector<int> kept;
    if (m_writeMode == WriteMode::Batch) {
        std::ranges::copy_if(m_edits.rows(), std::back_inserter(kept), [this](int row) {
            const RowEdit* edit = m_edits.find(row);
            return edit->action != Action::None || edit->outcome != RowEdit::Outcome::None;
        });
    }
    const int current = currentRow();
    std::vector<int> sought = kept;
    if (current >= 0 && !std::ranges::binary_search(kept, current))
        sought.push_back(current);
    const std::vector<int> key = sought.empty() ? std::vector<int>() : writer().identityColumns();

    // A deleted row's key may have been used again. The hash gives the last of equal keys, so such rows go in first.
    std::stable_partition(sought.begin(), sought.end(), [this](int row) {
        const RowEdit* edit = m_edits.find(row);
        return edit && edit->absent && edit->action == Action::None;
    });
    QMultiHash<QString, int> byIdentity;
    for (const int row : key.empty() ? std::vector<int>() : sought) {
        const RowEdit* edit = m_edits.find(row);
        if (!edit || edit->action != Action::Insert)
            byIdentity.insert(identityOf(key, [&](int column) { return heldValue(row, column); }), row);
    }

    // All that the kept rows need of the old ones is taken now: the kept rows whole, for those that the query no
    // longer gives, and their edits as they are to be where it does.
    RowStore carried;
    carried.reset(m_store.columnCount());
    std::vector<RowEdit> asBefore;
    std::vector<RowEdit> renewed;
    for (const int row : kept) {
        carried.appendRowFrom(m_store, row);
        asBefore.push_back(*m_edits.find(row));
        renewed.push_back(carriedOver(asBefore.back(), [&](int column) { return baseline(row, column); }));
    }

    const std::optional<ViewOrder::Snapshot> order = m_order.snapshot();

    // Where the columns cannot be seen to stay without the rows, the old rows are kept until the new ones are in.
    const bool inPlace = sameColumnsNow();
    RowStore separate;
    RowStore& target = inPlace ? m_store : separate;
    const int resets = target.resets();
    std::optional<ReadMark> mark;
    std::exception_ptr failure;
    try {
        if (!hasColumnsAsRead(m_connection.query(m_commandText, m_parameters, target, m_timeout, mark)))
            throw DatabaseError(Kind::Other, "The columns of the query have changed.", m_commandText);
    } catch (const DatabaseError&) {
        if (!inPlace || m_store.resets() == resets)
            throw;
        // The rows read so far would pass for the whole list; only those that the kept rows stand for remain.
        failure = std::current_exception();
        m_store.reset(carried.columnCount());
    }
    if (!inPlace)
        m_store = std::move(separate);
    else if (!failure)
        m_store.trimSpare();

    // Most rows are passed over on their first key column alone, without making their identity.
    std::set<std::string, std::less<>> soughtTexts;
    std::set<qint64> soughtNumbers;
    for (const QString& identity : byIdentity.keys()) {
        const QString first = firstPartOf(identity).toString();
        soughtTexts.insert(first.toStdString());
        if (const auto number = values::parseInteger(first); number && QString::number(*number) == first)
            soughtNumbers.insert(*number);
    }
    const auto mayBeSought = [&](int row) {
        const ColumnStore& column = m_store.column(key.front());
        switch (column.kind(row)) {
        case ColumnStore::Kind::Integer:
            return soughtNumbers.contains(column.integer(row));
        case ColumnStore::Kind::Text:
            // Bytes that are no UTF-8 read as something else.
            return soughtTexts.contains(column.bytes(row))
                   || std::ranges::any_of(column.bytes(row), [](char byte) { return (byte & 0x80) != 0; });
        default:
            return true;
        }
    };
    QHash<int, int> found;
    for (int row = 0; row < m_store.rowCount() && !byIdentity.isEmpty(); ++row) {
        if (!mayBeSought(row))
            continue;
        const auto match = byIdentity.constFind(
            identityOf(key, [&](int column) { return values::held(m_store.column(column), row); }));
        if (match != byIdentity.cend()) {
            found.insert(*match, row);
            byIdentity.erase(match);
        }
    }
    EditOverlay edits;
    for (std::size_t index = 0; index < kept.size(); ++index) {
        if (const auto place = found.constFind(kept[index]); place != found.cend()) {
            keepBytes(renewed[index].stored, asBefore[index].stored,
                      [&](int column) { return values::held(m_store.column(column), *place); });
            edits.put(*place, std::move(renewed[index]));
        } else {
            asBefore[index].absent = true;
            edits.put(m_store.appendRowFrom(carried, int(index)), std::move(asBefore[index]));
        }
    }
    m_edits = std::move(edits);
    m_readMark = failure ? std::nullopt : mark;
    m_ownRowsAccounted = m_readMark ? m_readMark->ownRows : 0;
    m_writtenSinceRead.clear();
    std::optional<std::vector<int>> view = failure || !order ? std::nullopt : m_order.restored(*order);
    showRows(view ? std::move(*view) : m_order.arranged(), found.value(current, -1));
    if (failure)
        std::rethrow_exception(failure);
}

/// Whether a result has the columns that the rows were read with, by their names.
bool DataSet::hasColumnsAsRead(const std::vector<FieldDef>& columns) const
{
    return std::ranges::equal(columns, m_columnNames, {}, &FieldDef::name);
}

/// Whether the query gives the same columns now, as far as can be learnt without reading its rows.
bool DataSet::sameColumnsNow() const
{
    if (!query_text::isOneStatement(m_commandText))
        return false;
    RowStore none;
    try {
        return hasColumnsAsRead(
            m_connection.query(query_text::rowsWhere(m_commandText, "1 = 0"), m_parameters, none, m_timeout));
    } catch (const DatabaseError&) {
        return false;
    }
}

/// Keeps count of what this dataset wrote, so that a requery can tell it from what anything else did.
void DataSet::noteWrites(const std::vector<int>& rows, std::optional<qint64> ownRowsBefore)
{
    const std::optional<qint64> ownRowsAfter = m_connection.ownRowChanges();
    if (!m_readMark || !ownRowsBefore || !ownRowsAfter)
        return m_readMark.reset();
    m_ownRowsAccounted += *ownRowsAfter - *ownRowsBefore;
    m_writtenSinceRead.insert(m_writtenSinceRead.end(), rows.begin(), rows.end());
}

} // namespace velmark

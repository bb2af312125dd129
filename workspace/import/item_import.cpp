#include "workspace/import/item_import.h"

#include "platform/data/database_error.h"
#include "platform/system/parallel.h"
#include "workspace/edition/app_context.h"
#include "workspace/import/cell_conversion.h"
#include "workspace/import/source_table.h"
#include "workspace/import/text_index.h"
#include "workspace/items/item_query.h"

#include <functional>
#include <future>
#include <numeric>

namespace velmark {

namespace {

/// A failure of the database keeps its kind, which tells whether trying again may help.
[[noreturn]] void failAt(const QString& place, const Error& failure)
{
    const QString message = place + ": " + failure.message() + "\n\nNothing was imported.";
    if (const auto* database = dynamic_cast<const DatabaseError*>(&failure))
        throw DatabaseError(database->kind(), message, database->statement());
    throw Error(message);
}

/// Records whose cells are prepared together, on several threads, before they are applied one after the other.
constexpr std::size_t recordsPerChunk = 16'384;
constexpr std::size_t recordsPerThread = 2'048;
constexpr std::size_t mostThreads = 8;

} // namespace

ItemImport::ItemImport(AppContext& context, const SourceTable& source, ImportPlan plan)
    : m_source(source)
    , m_plan(std::move(plan))
    , m_items(context.connection)
{
    openItems(context);
    matchRecords(context.config().PrimaryKey);
}

void ItemImport::openItems(AppContext& context)
{
    ItemQuery query(context);
    query.addField(m_plan.code.field.def);
    query.addField(m_plan.description);
    for (const MappedColumn& mapped : std::as_const(m_plan.values))
        query.addField(mapped.field.def);
    query.defineFields(m_items);
    query.BuildItemQuery(m_items, {});
    m_items.setWriteMode(DataSet::WriteMode::Batch);
    m_items.open();
}

void ItemImport::matchRecords(const QString& keyField)
{
    const Field& codeField = m_items[m_plan.code.field.def.name];
    const Field& key = m_items[keyField];

    using Index = TextIndex<Match>;
    const auto enter = [&](Index& index, QStringView code, int position) {
        Match& match = index[code];
        if (match.position < 0)
            match.position = position;
        else // A join may give one item several rows.
            match.shared |= m_items.record(match.position).value(key) != m_items.record(position).value(key);
    };
    const auto indexOf = [&](auto codeOf) {
        Index index(m_items.recordCount());
        for (int position = 0; position < m_items.recordCount(); ++position) {
            const QString code = m_items.record(position).text(codeField);
            if (const QStringView trimmed = QStringView(code).trimmed(); !trimmed.isEmpty())
                enter(index, codeOf(trimmed), position);
        }
        return index;
    };

    // A code is looked for as it is first, since codes that differ only in case may be different items'. Codes that
    // ignore case are only indexed once one is not found so, as is seldom needed when the workbook came from the shop.
    const Index exact = indexOf([](QStringView code) { return code; });
    std::optional<Index> folded;
    m_matches.reserve(m_source.recordCount());
    QString written;
    for (int record = 0; record < m_source.recordCount(); ++record) {
        const SourceTable::Entry entry = m_source.entry(record, m_plan.code.column);
        // A text is looked for where it lies; only other values are written out.
        const bool isText = entry.cell && entry.cell->type == workbook::Cell::Type::Text;
        const QStringView code =
            isText ? m_source.sheet().characters(*entry.cell).trimmed() : QStringView(written = m_source.text(entry));
        if (code.isEmpty()) {
            m_matches.emplace_back();
            continue;
        }
        if (const Match* found = exact.find(code)) {
            m_matches.push_back(*found);
            continue;
        }
        if (!folded)
            folded = indexOf([](QStringView text) { return text.toString().toCaseFolded(); });
        const Match* found = folded->find(code.toString().toCaseFolded());
        m_matches.push_back(found ? *found : Match());
    }
}

std::optional<Record> ItemImport::itemOf(int record) const
{
    const int position = m_matches[record].position;
    return position < 0 ? std::nullopt : std::optional(m_items.record(position));
}

int ItemImport::sharedCount() const
{
    return int(std::ranges::count_if(m_matches, &Match::shared));
}

ImportResult ItemImport::apply(const Progress& progress)
{
    std::vector<Field*> fields;
    for (const MappedColumn& mapped : std::as_const(m_plan.values))
        fields.push_back(&m_items[mapped.field.def.name]);

    ImportResult result{.total = m_source.recordCount()};
    {
        // Nothing shows these rows while they change.
        const DataSet::ControlsLock quiet(m_items);
        changeItems(fields, progress);
    }
    writeBatch();

    for (int record = 0; record < result.total; ++record) {
        if (const auto item = itemOf(record))
            ++(item->isConflicting() ? result.conflicts : result.imported);
    }
    return result;
}

std::vector<int> ItemImport::recordsByItem() const
{
    std::vector<int> starts(std::size_t(m_items.recordCount()) + 1);
    for (const Match& match : m_matches) {
        if (match.position >= 0)
            ++starts[match.position + 1];
    }
    std::partial_sum(starts.begin(), starts.end(), starts.begin());
    std::vector<int> records(starts.back());
    for (int record = 0; record < int(m_matches.size()); ++record) {
        if (const int position = m_matches[record].position; position >= 0)
            records[starts[position]++] = record;
    }
    return records;
}

void ItemImport::changeItems(const std::vector<Field*>& fields, const Progress& progress)
{
    // The records go by their items' places, along which the items' values lie in memory, rather than by their rows.
    // An item's records keep their order among themselves, so that each item ends with the same values.
    const std::vector<int> records = recordsByItem();
    const std::size_t width = fields.size();
    std::vector<FieldDef> defs;
    defs.reserve(width);
    for (const Field* field : fields)
        defs.push_back(field->def());
    const auto chunkFrom = [&](std::size_t begin) {
        return std::span(records).subspan(begin, std::min(recordsPerChunk, records.size() - begin));
    };
    std::vector<PreparedCell> cells;
    std::vector<PreparedCell> nextCells;
    try {
        if (!records.empty())
            prepareCells(chunkFrom(0), defs, cells);
        for (std::size_t begin = 0; begin < records.size(); begin += recordsPerChunk) {
            // The next records are prepared while these change their items, which the preparing does not read.
            const std::size_t next = begin + recordsPerChunk;
            std::future<void> ahead;
            if (next < records.size())
                ahead = std::async(std::launch::async, [&] { prepareCells(chunkFrom(next), defs, nextCells); });
            const std::span<const int> chunk = chunkFrom(begin);
            for (std::size_t index = 0; index < chunk.size(); ++index) {
                changeItem(chunk[index], fields, cells.data() + index * width);
                progress(int(begin + index) + 1);
            }
            if (ahead.valid())
                ahead.get();
            std::swap(cells, nextCells);
        }
    } catch (const Error&) {
        // The failure that is told is the first in the records' own order, which only they can tell.
        m_items.cancelBatch();
        for (int record = 0; record < m_source.recordCount(); ++record) {
            if (itemOf(record))
                changeItem(record, fields, nullptr);
        }
        throw;
    }
    if (records.size() < std::size_t(m_source.recordCount()))
        progress(m_source.recordCount());
    // The cursor ends on the last record's item, as it would have in the records' order.
    const auto last = std::ranges::find_if(m_matches.rbegin(), m_matches.rend(),
                                           [](const Match& match) { return match.position >= 0; });
    if (last != m_matches.rend())
        m_items.moveTo(last->position);
}

void ItemImport::prepareCells(std::span<const int> records, const std::vector<FieldDef>& fields,
                              std::vector<PreparedCell>& cells) const
{
    const std::size_t width = fields.size();
    cells.resize(records.size() * width);
    const std::size_t parts = partsFor(records.size(), recordsPerThread, mostThreads);
    inParallel(parts, [&](std::size_t part) {
        for (std::size_t index = records.size() * part / parts; index < records.size() * (part + 1) / parts; ++index) {
            for (std::size_t column = 0; column < width; ++column) {
                PreparedCell& cell = cells[index * width + column];
                cell.entry = m_source.entry(records[index], m_plan.values.at(qsizetype(column)).column);
                cell.value = cell.entry.isError ? PreparedValue()
                                                : prepareValue(m_source.sheet(), cell.entry.cell, fields[column]);
            }
        }
    });
}

void ItemImport::changeItem(int record, const std::vector<Field*>& fields, const PreparedCell* prepared)
{
    m_items.moveTo(m_matches[record].position);
    for (std::size_t index = 0; index < fields.size(); ++index) {
        const MappedColumn& mapped = m_plan.values.at(qsizetype(index));
        Field& field = *fields[index];
        try {
            const SourceTable::Entry entry = prepared ? prepared[index].entry : m_source.entry(record, mapped.column);
            if (entry.isError)
                throw Error("The cell holds the error " + m_source.text(entry) + " in place of a value.");
            const QVariant current = field.value();
            const auto value = prepared && prepared[index].value.isPrepared()
                                   ? importedValue(prepared[index].value, current)
                                   : importedValue(m_source.sheet(), entry.cell, field.def(), current);
            if (value) {
                m_items.edit();
                field.setValue(*value);
            }
        } catch (const Error& failure) {
            failAt(QString("Row %1, column %2 (%3)")
                       .arg(QString::number(m_source.rowNumber(record)), SourceTable::columnLetters(mapped.column),
                            mapped.header),
                   failure);
        }
    }
    m_items.post();
}

void ItemImport::writeBatch()
{
    try {
        m_items.updateBatch();
    } catch (const DatabaseError& failure) {
        const auto refused = std::ranges::find(m_matches, m_items.position(), &Match::position);
        if (failure.kind() == DatabaseError::Kind::Refused && refused != m_matches.end())
            failAt(QString("Row %1").arg(m_source.rowNumber(int(refused - m_matches.begin()))), failure);
        failAt("The items could not be written", failure);
    }
}

} // namespace velmark

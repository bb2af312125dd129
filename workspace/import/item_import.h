#pragma once

#include "platform/data/dataset.h"
#include "workspace/import/cell_conversion.h"
#include "workspace/import/column_mapping.h"
#include "workspace/import/source_table.h"

#include <span>

namespace velmark {

/// Counts of spreadsheet records.
struct ImportResult
{
    int total = 0;
    /// The item holds the record's values now, whether or not it did before.
    int imported = 0;
    /// Left out because someone else changed the item while it was being written. They are among the failed.
    int conflicts = 0;

    int failed() const { return total - imported; }
};

/// The records of a spreadsheet, each beside its item as the database held it when this was made.
class ItemImport
{
public:
    /// Is told how many records are done.
    using Progress = std::function<void(int records)>;

    /// Reads the items and finds each record's. `source` must outlive this.
    ItemImport(AppContext& context, const SourceTable& source, ImportPlan plan);

    const SourceTable& source() const { return m_source; }
    const ImportPlan& plan() const { return m_plan; }

    /// Nothing when the record's look-up code is empty or unknown.
    std::optional<Record> itemOf(int record) const;
    /// Other items have the record's look-up code too. Only the first is changed.
    bool isShared(int record) const { return m_matches[record].shared; }
    int sharedCount() const;

    /// Writes the changes in one transaction; call it once. When it throws, nothing was written.
    ImportResult apply(const Progress& progress);

private:
    struct Match
    {
        int position = -1;
        bool shared = false;
    };

    void openItems(AppContext& context);
    void matchRecords(const QString& keyField);
    /// Those of the records that have an item, in the order of the items and then in their own.
    /// A record's cell, and what it puts into its field as far as the cell alone tells.
    struct PreparedCell
    {
        SourceTable::Entry entry;
        PreparedValue value;
    };

    std::vector<int> recordsByItem() const;
    void changeItems(const std::vector<Field*>& fields, const Progress& progress);
    /// The cells of the records, a row of them for each, in the plan's order of the values. Reads only the source and
    /// the plan, so that it can run while the items change.
    void prepareCells(std::span<const int> records, const std::vector<FieldDef>& fields,
                      std::vector<PreparedCell>& cells) const;
    /// `prepared` holds the record's cells, or is null where they are read now.
    void changeItem(int record, const std::vector<Field*>& fields, const PreparedCell* prepared);
    void writeBatch();

    const SourceTable& m_source;
    ImportPlan m_plan;
    DataSet m_items;
    std::vector<Match> m_matches;
};

} // namespace velmark

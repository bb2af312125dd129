#include "workspace/import/preview_model.h"

#include "workspace/edition/app_config.h"
#include "workspace/import/item_import.h"
#include "workspace/import/source_table.h"

namespace velmark {

namespace {
enum Column { Code, Description, FirstValue };
}

PreviewModel::PreviewModel(const ItemImport& import, const TAPPConfig& config)
    : m_import(import)
    , m_titles{config.SKUCaption, config.DescriptionCaption}
{
    for (const MappedColumn& mapped : import.plan().values)
        m_titles << "Old " + mapped.field.DisplayName << "New " + mapped.field.DisplayName;
}

int PreviewModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_import.source().recordCount();
}

int PreviewModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_titles.size());
}

QVariant PreviewModel::data(const QModelIndex& index, int role) const
{
    return role == Qt::DisplayRole ? text(index.row(), index.column()) : QVariant();
}

QVariant PreviewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    return orientation == Qt::Horizontal ? QVariant(m_titles.value(section)) : m_import.source().rowNumber(section);
}

QString PreviewModel::text(int record, int column) const
{
    const ImportPlan& plan = m_import.plan();
    if (column == Code)
        return m_import.source().text(record, plan.code.column);

    const std::optional<Record> item = m_import.itemOf(record);
    if (!item)
        return column == Description ? "Unknown Item" : QString();
    if (column == Description)
        return item->text(plan.description.name) + (m_import.isShared(record) ? " (shared code)" : "");

    const MappedColumn& mapped = plan.values[(column - FirstValue) / 2];
    const bool isOld = (column - FirstValue) % 2 == 0;
    return isOld ? item->text(mapped.field.def.name) : m_import.source().text(record, mapped.column);
}

} // namespace velmark

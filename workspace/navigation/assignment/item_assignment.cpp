#include "workspace/navigation/assignment/item_assignment.h"

#include "workspace/edition/app_context.h"
#include "workspace/edition/edition_in_use.h"
#include "workspace/navigation/assignment/category_query.h"
#include "workspace/navigation/navigation.h"

#include <QScopeGuard>
#include <QSet>

#include <numeric>

namespace velmark {

namespace {

std::vector<int> positions(const DataSet& list, ItemAssignment::Rows rows)
{
    if (rows != ItemAssignment::Rows::All && !list.isEmpty())
        return {list.position()};
    std::vector<int> all(list.recordCount());
    std::iota(all.begin(), all.end(), 0);
    return all;
}

bool isUnset(const Record& item, const Field& key)
{
    const QString text = item.text(key).trimmed();
    return text.isEmpty() || text == "0";
}

} // namespace

ItemAssignment::ItemAssignment(AppContext& context, Navigation& navigation)
    : m_context(context)
    , m_navigation(navigation)
    , m_sourceQuery(context)
    , m_source(context.connection)
    , m_target(context.connection)
{
    // Only so that many rows share their statements; nothing stays pending between calls.
    m_source.setWriteMode(DataSet::WriteMode::Batch);
}

QString ItemAssignment::itemKey() const
{
    return editionInUse::navigationItemKey(m_context.traits(), m_context.config().PrimaryKey);
}

ProductNavigation ItemAssignment::associations() const
{
    return {m_context.connection, m_navigation.GetNavTableName()};
}

void ItemAssignment::configure(const ItemQuery& itemList)
{
    m_source.close();
    m_target.close();

    const TAPPConfig& config = m_context.config();
    const QStringList needed{config.SKUField, config.DescriptionField, itemKey(),
                             m_navigation.getActiveNavField(NavLevel::Department).ForeignKey,
                             m_navigation.getActiveNavField(NavLevel::Category).ForeignKey};
    m_sourceQuery.clear();
    for (const FieldDef& field : itemList.fields()) {
        if (needed.contains(field.name, Qt::CaseInsensitive))
            m_sourceQuery.addField(field);
    }
    m_sourceQuery.defineFields(m_source);

    m_target.setCommandText(categoryItemsQuery(m_context, m_navigation, m_sourceQuery));
    m_context.DebugLog("ItemNavManager: " + m_target.commandText());
    m_context.log.DebugFile("VEL_NavManagerSQL.sql", m_target.commandText());
}

void ItemAssignment::LoadTargetPane(const NavPlace& place)
{
    m_place = place;
    m_target.close();
    if (!place.department.isValid() || !place.category.isValid())
        return;
    m_target.setParameter("CategoryID1", place.category);
    m_target.setParameter("CategoryID2", place.category);
    m_target.open();
}

bool ItemAssignment::currentIsPrimary() const
{
    return m_target["isPrimary"].asInteger() != 0;
}

void ItemAssignment::locateSourceItem()
{
    if (m_target.isOpen())
        m_target.locate("ID", m_source[itemKey()].value());
}

int ItemAssignment::AddItemsToCategory(Rows rows)
{
    m_context.DebugLog("Adding Itemnavigation Entry for " + itemKey());
    const DataSet::ControlsLock lock(m_source);
    const auto settle = qScopeGuard([this, position = m_source.position()] {
        m_source.cancelBatch();
        m_source.moveTo(position);
    });
    const QVariantList supplementary = placeItemsWithoutCategory(rows);

    Transaction transaction(m_context.connection);
    associations().add(supplementary, m_place);
    const int conflicts = m_source.updateBatch().conflicts;
    try {
        transaction.commit();
    } catch (const Error&) {
        // The rows now count as written, so they would take these items for ones that have their primary category.
        m_source.close();
        throw;
    }
    return conflicts;
}

/// Gives the items that are nowhere yet their primary association, as pending edits. Returns the keys of the others.
QVariantList ItemAssignment::placeItemsWithoutCategory(Rows rows)
{
    QSet<QString> listed;
    const Field& listedId = m_target["ID"];
    for (const Record& row : m_target.records())
        listed.insert(row.text(listedId));

    const TNavFieldRecord& department = m_navigation.getActiveNavField(NavLevel::Department);
    const TNavFieldRecord& category = m_navigation.getActiveNavField(NavLevel::Category);
    const bool keysAreWritable = !department.ReadOnly && !category.ReadOnly;
    const Field& id = m_source[itemKey()];
    Field& departmentKey = m_source[department.ForeignKey];
    Field& categoryKey = m_source[category.ForeignKey];

    QVariantList others;
    for (const int position : positions(m_source, rows)) {
        const Record item = m_source.record(position);
        const QString key = item.text(id);
        if (listed.contains(key))
            continue;
        listed.insert(key);
        if (keysAreWritable && isUnset(item, departmentKey) && isUnset(item, categoryKey)) {
            m_source.moveTo(position);
            m_source.edit();
            departmentKey.setValue(m_place.department);
            categoryKey.setValue(m_place.category);
            m_source.post();
        } else {
            others.append(item.value(id));
        }
    }
    m_context.DebugLog(
        QString("Adding %1 primary and %2 supplementary associations").arg(m_source.pendingCount()).arg(others.size()));
    return others;
}

int ItemAssignment::RemoveItemsFromCategory(Rows rows)
{
    const Field& id = m_target["ID"];
    const Field& isPrimary = m_target["isPrimary"];
    QVariantList items;
    for (const int position : positions(m_target, rows)) {
        if (const Record row = m_target.record(position); row.value(isPrimary).toInt() == 0)
            items.append(row.value(id));
    }
    return items.isEmpty() ? 0 : associations().remove(items, m_place);
}

} // namespace velmark

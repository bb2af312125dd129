#include "workspace/navigation/structure/navigation_structure.h"

#include "platform/data/values.h"
#include "workspace/navigation/navigation.h"

namespace velmark {

namespace {

QVariant valueOf(const DataSet& list, const QString& column)
{
    const Field* field = list.findField(column);
    return field ? field->value() : QVariant();
}

/// A column that is left as it was keeps its NULL, or takes its default.
void setIfChanged(DataSet& list, const QString& column, const QVariant& value)
{
    Field* field = list.findField(column);
    if (field && field->asString() != values::text(value))
        field->setValue(value);
}

/// A failure here must neither hide the change's own nor make a change that was written look refused.
void requeryAfterChange(DataSet& list)
{
    try {
        list.requery();
    } catch (const DatabaseError&) {
        // The list keeps the rows that it has, and the next read reports the fault.
    }
}

} // namespace

NavigationStructure::NavigationStructure(Navigation& navigation)
    : m_navigation(navigation)
{}

DataSet& NavigationStructure::list(NavLevel level) const
{
    return m_navigation.lists().of(level);
}

NavigationStructure::Columns NavigationStructure::columns(NavLevel level) const
{
    const TNavFieldRecord& record = m_navigation.getActiveNavField(level);
    const TdmMain& lists = m_navigation.lists();
    return {.id = lists.idColumn(level),
            .name = lists.nameColumn(level),
            .code = "Code",
            .department = level == NavLevel::Category ? record.DepartmentFK : QString()};
}

bool NavigationStructure::isReadOnly(NavLevel level) const
{
    return m_navigation.getActiveNavField(level).ReadOnly;
}

bool NavigationStructure::categoriesBelongToDepartments() const
{
    return m_navigation.SupportsCategoryNav() && !columns(NavLevel::Category).department.isEmpty();
}

int NavigationStructure::childCount() const
{
    return categoriesBelongToDepartments() ? list(NavLevel::Category).recordCount() : 0;
}

void NavigationStructure::RefreshCategories()
{
    DataSet& categories = list(NavLevel::Category);
    if (!m_navigation.SupportsCategoryNav())
        return categories.close();

    const bool wasOpen = categories.isOpen();
    m_navigation.configureCategoryListFilter(values::text(current(NavLevel::Department).id));
    if (wasOpen)
        categories.requery();
}

NavEntry NavigationStructure::current(NavLevel level) const
{
    const DataSet& rows = list(level);
    const Columns names = columns(level);
    return {.id = valueOf(rows, names.id),
            .name = values::text(valueOf(rows, names.name)),
            .code = values::text(valueOf(rows, names.code)),
            .departmentId = valueOf(rows, names.department)};
}

NavEntry NavigationStructure::blank(NavLevel level) const
{
    return {.departmentId = level == NavLevel::Category ? current(NavLevel::Department).id : QVariant()};
}

void NavigationStructure::save(NavLevel level, const NavEntry& entry)
{
    const Columns names = columns(level);
    change(level, [&](DataSet& rows) {
        if (!entry.id.isValid())
            rows.insert();
        else if (rows.locate(names.id, entry.id))
            rows.edit();
        else
            throw Error("This entry has been deleted or moved by someone else.");
        setIfChanged(rows, names.name, entry.name);
        setIfChanged(rows, names.code, entry.code);
        setIfChanged(rows, names.department, entry.departmentId);
        rows.post();
    });
}

void NavigationStructure::removeCurrent(NavLevel level)
{
    change(level, [&](DataSet& rows) {
        Transaction transaction(rows.connection());
        const TNavFieldRecord& category = m_navigation.getActiveNavField(NavLevel::Category);
        if (level == NavLevel::Department && categoriesBelongToDepartments() && !category.ReadOnly) {
            rows.connection().execute(
                QString("DELETE FROM %1 WHERE %2=:id").arg(category.SourceTable, category.DepartmentFK),
                {{"id", current(level).id}});
        }
        rows.remove();
        transaction.commit();
    });
}

void NavigationStructure::change(NavLevel level, const std::function<void(DataSet&)>& work)
{
    DataSet& rows = list(level);
    // The views must hear neither of a half-made row nor, since they may prompt, from inside a transaction.
    const DataSet::ControlsLock lock(rows);
    try {
        work(rows);
    } catch (const Error&) {
        rows.cancel();
        requeryAfterChange(rows);
        throw;
    }
    requeryAfterChange(rows);
}

} // namespace velmark

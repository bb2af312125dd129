#include "workspace/navigation/navigation_columns.h"

#include "platform/data/values.h"
#include "platform/system/names.h"
#include "platform/ui/data_editors.h"
#include "workspace/edition/app_log.h"
#include "workspace/navigation/navigation.h"

namespace velmark {

namespace {

constexpr int nameSize = 30;

QString nameField(NavLevel level)
{
    return level == NavLevel::Department ? "DepartmentName" : "CategoryName";
}

bool isNoKey(const QVariant& key, bool isText)
{
    return isText ? key.toString().trimmed().isEmpty() : key.toLongLong() == 0;
}

QVariant ResolveInheritedNavValue(const DataSet& items, const Record& item, const TNavFieldRecord& record)
{
    const auto read = [&](const QString& name) {
        const Field* field = items.findField(name);
        return field ? item.value(*field) : QVariant();
    };
    const QVariant own = read(record.ForeignKey);
    return record.IsInheritedField && isNoKey(own, record.hasTextKey()) ? read(record.InheritedFieldName) : own;
}

QString ResolveNavCaption(const TdmMain& lists, NavLevel level, const QVariant& key)
{
    const QString name = lists.nameOf(level, values::text(key));
    return name.isEmpty() ? QString("<NONE>") : name;
}

} // namespace

NavigationColumns::NavigationColumns(Navigation& navigation, DataSet& items, AppLog& log)
    : m_navigation(navigation)
    , m_items(items)
    , m_log(log)
{
    m_fieldChanged = items.fieldChanged.subscribe(
        [this](const Field& field, const QVariant& previous) { DepartmentFieldChanged(field, previous); });
}

std::optional<NavLevel> NavigationColumns::levelOf(const Field& field)
{
    for (const NavLevel level : {NavLevel::Department, NavLevel::Category}) {
        if (field.isCalculated() && field.name() == nameField(level))
            return level;
    }
    return std::nullopt;
}

bool NavigationColumns::isNameColumn(const QString& fieldName)
{
    return names::same(fieldName, nameField(NavLevel::Department))
           || names::same(fieldName, nameField(NavLevel::Category));
}

QList<NavLevel> NavigationColumns::levels() const
{
    if (m_navigation.SupportsCategoryNav())
        return {NavLevel::Department, NavLevel::Category};
    return {NavLevel::Department};
}

QStringList NavigationColumns::keyFields() const
{
    QStringList fields;
    for (const NavLevel level : levels())
        fields.append(m_navigation.getActiveNavField(level).ForeignKey);
    for (const NavLevel level : {NavLevel::Department, NavLevel::Category})
        fields.append(m_navigation.getActiveNavField(level).InheritedFieldName);
    return fields;
}

QList<GridColumn> NavigationColumns::gridColumns() const
{
    QList<GridColumn> columns;
    for (const NavLevel level : levels())
        columns.append({nameField(level), m_navigation.getActiveNavField(level).FieldCaption});
    return columns;
}

void NavigationColumns::defineFields()
{
    for (const NavLevel level : levels()) {
        const TNavFieldRecord record = m_navigation.getActiveNavField(level);
        const auto key = [&items = m_items, record](const Record& item) {
            return ResolveInheritedNavValue(items, item, record);
        };
        m_items.defineCalculatedField(
            {.name = nameField(level), .type = FieldType::WideString, .size = nameSize, .readOnly = record.ReadOnly},
            [&lists = m_navigation.lists(), level, key](const Record& item) {
                return ResolveNavCaption(lists, level, key(item));
            });
        if (record.IsInheritedField)
            m_items.defineCalculatedField({record.VirtualForeignKey, record.SourceIDDataType, nameSize}, key);
    }
}

QVariant NavigationColumns::key(NavLevel level) const
{
    return ResolveInheritedNavValue(m_items, m_items.current(), m_navigation.getActiveNavField(level));
}

void NavigationColumns::setKey(NavLevel level, const QVariant& key)
{
    const TNavFieldRecord& record = m_navigation.getActiveNavField(level);
    const QString text = values::text(key).trimmed();
    m_items.edit();
    m_items[record.ForeignKey].setValue(record.hasTextKey() ? QVariant(text) : values::parseInteger(text).value_or(0));
    if (Field* flag = m_items.findField(record.SourceFieldID + "Changed"))
        flag->setValue(flag->kind() == FieldKind::String ? QVariant("1") : QVariant(true));
}

void NavigationColumns::ConfigureNavDropdown(LookupCombo& dropdown, NavLevel level)
{
    TdmMain& lists = m_navigation.lists();
    if (level == NavLevel::Category)
        m_navigation.configureCategoryListFilter(values::text(key(NavLevel::Department)));

    dropdown.setListSource(&lists.of(level), lists.idColumn(level), lists.nameColumn(level));
    dropdown.setKeyValue(key(level));
}

void NavigationColumns::DepartmentFieldChanged(const Field& field, const QVariant& previous)
{
    const TNavFieldRecord& department = m_navigation.getActiveNavField(NavLevel::Department);
    if (!names::same(field.name(), department.ForeignKey) || department.IsInheritedField
        || !m_navigation.SupportsCategoryNav() || field.value() == previous)
        return;

    Field* category = m_items.findField(m_navigation.getActiveNavField(NavLevel::Category).ForeignKey);
    const bool isText = category && category->kind() == FieldKind::String;
    try {
        if (category && !isNoKey(category->value(), isText))
            category->setValue(isText ? QVariant(QString()) : QVariant(0));
    } catch (const Error& failure) {
        m_log.develErrorElseDebugLog("hit EXCEPTION/ERROR during department change routine: " + failure.message());
    }
}

} // namespace velmark

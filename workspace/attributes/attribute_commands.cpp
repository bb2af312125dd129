#include "workspace/attributes/attribute_commands.h"

#include "platform/ui/prompt.h"
#include "workspace/attributes/field_visibility.h"
#include "workspace/attributes/form_attribute.h"
#include "workspace/attributes/form_attribute_list.h"
#include "workspace/attributes/form_picklists.h"
#include "workspace/attributes/form_show_attributes.h"
#include "workspace/edition/app_context.h"
#include "workspace/items/cell_editors.h"
#include "workspace/items/column_catalog.h"
#include "workspace/items/connection_lifecycle.h"
#include "workspace/items/grid_fields.h"
#include "workspace/items/item_list.h"
#include "workspace/items/pending_batch.h"

namespace velmark {

namespace {
constexpr int ntextType = 99;
}

AttributeCommands::AttributeCommands(const Parts& parts)
    : m_parts(parts)
    , m_table(parts.context, parts.catalog, parts.visibility)
    , m_pickLists(parts.context.settings, parts.context.log)
{
    parts.editors.setPickListSource([this](const QString& fieldName) {
        const bool isStatic = m_parts.grid.positionOf(fieldName) < ColumnLayout::intStaticCols;
        return isStatic ? QStringList() : m_pickLists.LoadColumnPickList(fieldName);
    });
}

/// False when the connection had to be repaired first.
bool AttributeCommands::readColumns()
{
    if (!m_parts.connection.DBConnectionIsWorking())
        return false;
    m_table.RefreshColumnList();
    return true;
}

void AttributeCommands::ShowAttributeList()
{
    if (!m_parts.batch.ConfirmPendingUpdates() || !readColumns())
        return;
    TfrmAttributeList dialog(m_table, m_parts.grid.window());
    prompt::run(dialog);
    if (dialog.changed())
        m_parts.list.Reload();
}

void AttributeCommands::AddNewAttribute()
{
    if (m_parts.batch.ConfirmPendingUpdates() && readColumns() && DoAddAttribute(m_table, m_parts.grid.window()))
        m_parts.list.Reload();
}

void AttributeCommands::SelectColumns()
{
    if (!m_parts.batch.DoCheckBrowseMode() || !readColumns())
        return;
    const QStringList fields = selectableFields();
    TfrmShowAttributes dialog(fields, m_parts.visibility, m_parts.grid.window());
    if (prompt::run(dialog) != QDialog::Accepted || !m_parts.batch.ConfirmPendingUpdates())
        return;
    m_parts.visibility.SetFieldsEnabled(fields, dialog.checkedFields());
    m_parts.list.Reload();
}

QStringList AttributeCommands::selectableFields() const
{
    const Edition& edition = m_parts.context.edition;
    QStringList fields;
    const auto AddFieldname = [&](const QString& name) {
        if (isSelectable(name) && !fields.contains(name, Qt::CaseInsensitive))
            fields.append(name);
    };
    for (const DataSet* listing : {&m_parts.catalog.qryPrimaryTableFields, &m_parts.catalog.qryVELFields}) {
        for (const Record& column : listing->records()) {
            const QString name = column.text("name").trimmed();
            if (!edition.lsHiddenFields().contains(name.toLower()) && column.value("xtype").toInt() != ntextType)
                AddFieldname(name);
        }
    }
    for (const ConfiguredField& field : edition.configuredFields())
        AddFieldname(field.name);
    fields.sort(Qt::CaseInsensitive);
    return fields;
}

bool AttributeCommands::isSelectable(const QString& fieldName) const
{
    static const QStringList navigationKeys{"webcategoryid", "webdepartmentid", "departmentid", "categoryid"};
    const QString lower = fieldName.toLower();
    return navigationKeys.contains(lower) || (!lower.endsWith("id") && m_parts.list.FieldIsViewable(fieldName));
}

void AttributeCommands::ManagePicklists()
{
    if (!m_parts.batch.DoCheckBrowseMode())
        return;
    QWidget* window = m_parts.grid.window();
    const QStringList fields = CollectColumnFieldsOfKinds(m_parts.grid, {FieldKind::String});
    if (fields.isEmpty()) {
        return prompt::warning(window, "Picklist Management",
                               "You must have at least one currently visible string field in the active profile. No "
                               "String Fields are currently visible - picklist management will now exit");
    }
    TfrmPickLists dialog(m_pickLists, fields, window);
    prompt::run(dialog);
}

} // namespace velmark

#include "workspace/edition/configuration_properties.h"

#include "platform/ui/prompt.h"
#include "workspace/edition/app_context.h"
#include "workspace/edition/form_property_editor.h"

namespace velmark {

namespace {

QString onlyChoice(AppContext& context, const QString& query)
{
    try {
        DataSet choices(context.connection, query);
        choices.open();
        return choices.recordCount() == 1 ? choices["key"].asString() : QString();
    } catch (const DatabaseError& failure) {
        context.log.develErrorElseDebugLog("ERROR: Failed to perform property lookup! " + failure.message());
        return {};
    }
}

bool edit(AppContext& context, const QList<ConfigurationProperty>& properties, QWidget* parent)
{
    TfrmPropertyEditor editor(properties, context.connection, parent);
    if (prompt::run(editor) != QDialog::Accepted)
        return false;
    runGuarded([&] { context.edition.SaveConfigurationProperties(editor.properties()); });
    return true;
}

} // namespace

bool CheckConfigurationProperties(AppContext& context, QWidget* parent)
{
    QList<ConfigurationProperty> properties = context.edition.TableProperties();
    bool assigned = false;
    bool missing = false;
    for (ConfigurationProperty& property : properties) {
        if (property.element.isNull())
            continue;
        context.DebugLog("Property: " + property.name + " = " + property.value);
        if (!property.value.isEmpty() || property.lookupQuery().isEmpty())
            continue;
        property.value = onlyChoice(context, property.lookupQuery());
        (property.value.isEmpty() ? missing : assigned) = true;
        if (!property.value.isEmpty())
            context.DebugLog("AUTO ASSIGNING Property: " + property.name + " = " + property.value);
    }

    if (missing) {
        prompt::error(parent, "Missing Configuration Properties",
                      "You must provide additional configuration properties before VEL may be properly initialized. "
                      "Click OK to open the Configuration Property Editor.");
        return edit(context, properties, parent);
    }
    if (assigned)
        runGuarded([&] { context.edition.SaveConfigurationProperties(properties); });
    return true;
}

bool EditConfigurationProperties(AppContext& context, QWidget* parent)
{
    return edit(context, context.edition.TableProperties(), parent);
}

} // namespace velmark

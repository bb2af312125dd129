#include "workspace/edition/edition_in_use.h"

namespace velmark::editionInUse {

namespace {

MenuState stateOf(MenuRule rule, const Circumstances& now)
{
    switch (rule) {
    case MenuRule::Shown:
        break;
    case MenuRule::Hidden:
        return {.visible = false};
    case MenuRule::Gone:
        return {.visible = false, .enabled = false};
    case MenuRule::EnabledForWeb:
        return {.enabled = now.webNavigation};
    case MenuRule::OnlyForWeb:
        return {.visible = now.webNavigation, .enabled = now.webNavigation};
    case MenuRule::ShownInDevelMode:
        return {.visible = now.develMode};
    case MenuRule::DisabledWithSidePanel:
        return {.enabled = !now.sidePanel};
    case MenuRule::GoneWithSidePanel:
        return {.visible = !now.sidePanel, .enabled = !now.sidePanel};
    }
    return {};
}

} // namespace

MenuStates menus(const CodeTraits& edition, const Circumstances& now)
{
    const MenuRules& rules = edition.menus;
    return {.imageNaming = stateOf(rules.imageNaming, now),
            .pictureDirectory = stateOf(rules.pictureDirectory, now),
            .descriptionField = stateOf(rules.descriptionField, now),
            .useNotes = stateOf(rules.useNotes, now),
            .itemAssignment = stateOf(rules.itemAssignment, now),
            .structureManager = stateOf(rules.structureManager, now),
            .generateReports = stateOf(rules.generateReports, now),
            .spreadsheetImport = stateOf(rules.spreadsheetImport, now)};
}

QStringList extraFields(const CodeTraits& edition, const Circumstances& now)
{
    QStringList fields = edition.productFields;
    if (now.sidePanel) {
        for (const QString& field : edition.sidePanelFields)
            fields << (field == "ExtendedDescription" && edition.notesMayDescribe && now.useNotes ? "Notes" : field);
    }
    return fields;
}

QString navigationItemKey(const CodeTraits& edition, const QString& primaryKey)
{
    return edition.navigationItemKey.isEmpty() ? primaryKey : edition.navigationItemKey;
}

QString connectionName(const CodeTraits& edition, const QString& instanceName)
{
    return instanceName.isEmpty() ? edition.connectionName : edition.connectionName + " (" + instanceName + ')';
}

} // namespace velmark::editionInUse

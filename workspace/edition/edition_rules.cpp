#include "workspace/edition/edition_rules.h"

namespace velmark::editionRules {

namespace {

constexpr MenuState gone{.visible = false, .enabled = false};

bool isRmsLike(const QString& code)
{
    return code.contains("RMS") || code.contains("RMH") || code == "DCS";
}

bool isGeneralStore(const QString& code)
{
    return code.contains("BLTGS") || code == "TGSHQ";
}

bool isNavision(const QString& code)
{
    return code == "MSNAV" || code == "LSNAV";
}

QStringList productFields(const QString& code)
{
    if (code == "UNIFY")
        return {"ExtendedDescription", "SubDeptNumChanged", "DeptNumChanged"};
    if (code.contains("REPRO"))
        return {"ExtendedDescription", "PictureName"};
    if (isNavision(code))
        return {"ExtendedDescription", "Picture", "ItemID"};
    if (code == "QBPOS")
        return {"ListID", "ExtendedDescription"};
    if (code == "PACRE")
        return {"ExtendedDescription"};
    if (code == "LSONE")
        return {"EXTENDEDDESCRIPTION"};
    return {};
}

QStringList sidePanelFields(const QString& code, bool useNotes)
{
    QStringList fields;
    if (code == "UNIFY" || code == "POSV3")
        fields << "PhotoID";
    else if (isRmsLike(code) || code == "LSNAV")
        fields << "PictureName";

    if (isGeneralStore(code) || code == "Ordorite")
        fields << QStringList{"PictureName", "ExtendedDescription"};
    else if (isRmsLike(code) || code == "POSV3")
        fields << QStringList{useNotes ? "Notes" : "ExtendedDescription", "LastUpdated"};
    return fields;
}

} // namespace

Menus menus(const QString& code, const Circumstances& now)
{
    const MenuState enabledForWeb{.enabled = now.webNavigation};
    const MenuState onlyForWeb{.visible = now.webNavigation, .enabled = now.webNavigation};

    Menus state;
    if (code == "UNIFY") {
        state = {.imageNaming = gone, .useNotes = gone, .itemAssignment = gone, .structureManager = enabledForWeb};
    } else if (code.contains("REPRO")) {
        state = {.useNotes = gone};
    } else if (isNavision(code)) {
        state = {.useNotes = gone, .structureManager = enabledForWeb};
    } else if (code == "SYSFI") {
        state = {.imageNaming = gone,
                 .pictureDirectory = gone,
                 .descriptionField = gone,
                 .useNotes = gone,
                 .itemAssignment = onlyForWeb,
                 .structureManager = enabledForWeb};
    } else if (code == "QBPOS" || code == "PACRE" || code == "LSONE") {
        state = {.useNotes = gone, .itemAssignment = onlyForWeb, .structureManager = onlyForWeb};
        state.descriptionField.visible = code != "PACRE";
        state.imageNaming.visible = code != "LSONE";
    } else if (isGeneralStore(code) && now.sidePanel) {
        state = {.descriptionField = {.enabled = false}, .itemAssignment = gone};
    }

    state.generateReports.visible = code.contains("RMS");
    state.spreadsheetImport.visible =
        isRmsLike(code) || isNavision(code) || code == "POSV3" || (now.develMode && code.contains("REPRO"));
    return state;
}

QStringList extraFields(const QString& code, const Circumstances& now)
{
    return productFields(code) + (now.sidePanel ? sidePanelFields(code, now.useNotes) : QStringList());
}

bool hasNativeNavigation(const QString& code)
{
    return code != "QBPOS";
}

QString navigationItemKey(const QString& code, const QString& primaryKey)
{
    return isNavision(code) ? "ItemID" : primaryKey;
}

bool hasBuiltInFilterFields(const QString& code)
{
    return code.contains("RMS") || code == "POSV3" || code == "DCS";
}

bool sortsAnyNumberOfRows(const QString& code)
{
    return isGeneralStore(code);
}

QString connectionName(const QString& code, const QString& instanceName)
{
    QString name = "Zev Sync";
    if (code != "RMSSO")
        name += " - " + (code == "REPROv9" ? "REPRO" : code);
    return instanceName.isEmpty() ? name : name + " (" + instanceName + ')';
}

} // namespace velmark::editionRules

#include "workspace/edition/code_traits.h"

namespace velmark {

namespace {

using enum MenuRule;

/// The product families: most are told by a part of the code, some also or only by whole codes.
struct Families
{
    explicit Families(const QString& code)
        : rms(code.contains("RMS"))
        , rmsLike(rms || code.contains("RMH") || code == "DCS")
        , retailPro(code.contains("REPRO"))
        , navision(code == "MSNAV" || code == "LSNAV")
        , generalStore(code.contains("BLTGS") || code == "TGSHQ")
    {}

    bool rms;
    bool rmsLike;
    bool retailPro;
    bool navision;
    bool generalStore;
};

PictureHandlerKind handlerOf(const QString& code)
{
    using enum PictureHandlerKind;
    const std::pair<const char*, PictureHandlerKind> handlers[] = {
        {"PACRE", Cre},   {"LSONE", LsOne},      {"MSNAV", Navision}, {"SYSFI", SystemFive},
        {"UNIFY", Unify}, {"QBPOS", QuickBooks}, {"POSV3", Pos2009},
    };
    for (const auto& [name, handler] : handlers) {
        if (code == name)
            return handler;
    }
    return Rms;
}

PictureDirectorySource directoryOf(const QString& code)
{
    using enum PictureDirectorySource;
    if (code == "POS" || code.startsWith("RMS"))
        return Rms;
    if (code.startsWith("RMH"))
        return RetailHero;
    if (code.startsWith("REPRO"))
        return RetailPro;
    if (QStringList{"LSNAV", "MSNAV", "POSV3", "LSONE"}.contains(code))
        return NotApplicable;
    return Unknown;
}

/// The first rule that matches gives the menus; reports and the import are decided apart.
MenuRules menusOf(const QString& code, const Families& is)
{
    MenuRules menus;
    if (code == "UNIFY")
        menus = {.imageNaming = Gone, .useNotes = Gone, .itemAssignment = Gone, .structureManager = EnabledForWeb};
    else if (is.retailPro)
        menus = {.useNotes = Gone};
    else if (is.navision)
        menus = {.useNotes = Gone, .structureManager = EnabledForWeb};
    else if (code == "SYSFI")
        menus = {.imageNaming = Gone,
                 .pictureDirectory = Gone,
                 .descriptionField = Gone,
                 .useNotes = Gone,
                 .itemAssignment = OnlyForWeb,
                 .structureManager = EnabledForWeb};
    else if (code == "QBPOS" || code == "PACRE" || code == "LSONE")
        menus = {.imageNaming = code == "LSONE" ? Hidden : Shown,
                 .descriptionField = code == "PACRE" ? Hidden : Shown,
                 .useNotes = Gone,
                 .itemAssignment = OnlyForWeb,
                 .structureManager = OnlyForWeb};
    else if (is.generalStore)
        menus = {.descriptionField = DisabledWithSidePanel, .itemAssignment = GoneWithSidePanel};

    menus.generateReports = is.rms ? Shown : Hidden;
    if (is.rmsLike || is.navision || code == "POSV3")
        menus.spreadsheetImport = Shown;
    else if (is.retailPro)
        menus.spreadsheetImport = ShownInDevelMode;
    return menus;
}

QStringList productFieldsOf(const QString& code, const Families& is)
{
    if (code == "UNIFY")
        return {"ExtendedDescription", "SubDeptNumChanged", "DeptNumChanged"};
    if (is.retailPro)
        return {"ExtendedDescription", "PictureName"};
    if (is.navision)
        return {"ExtendedDescription", "Picture", "ItemID"};
    if (code == "QBPOS")
        return {"ListID", "ExtendedDescription"};
    if (code == "PACRE")
        return {"ExtendedDescription"};
    if (code == "LSONE")
        return {"EXTENDEDDESCRIPTION"};
    return {};
}

QStringList sidePanelFieldsOf(const QString& code, const Families& is)
{
    QStringList fields;
    if (code == "UNIFY" || code == "POSV3")
        fields << "PhotoID";
    else if (is.rmsLike || code == "LSNAV")
        fields << "PictureName";

    if (is.generalStore || code == "Ordorite")
        fields << QStringList{"PictureName", "ExtendedDescription"};
    else if (is.rmsLike || code == "POSV3")
        fields << QStringList{"ExtendedDescription", "LastUpdated"};
    return fields;
}

} // namespace

CodeTraits codeTraits(const QString& code)
{
    const Families is(code);
    return {
        .code = code,
        .pictures = {.handler = handlerOf(code), .directory = directoryOf(code)},
        .usualNaming = code == "POSV3" ? ImageNamingConvention::Filename : ImageNamingConvention::ItemDescription,
        .menus = menusOf(code, is),
        .productFields = productFieldsOf(code, is),
        .sidePanelFields = sidePanelFieldsOf(code, is),
        .notesMayDescribe = !is.generalStore && code != "Ordorite" && (is.rmsLike || code == "POSV3"),
        .nativeNavigation = code != "QBPOS",
        .navigationItemKey = is.navision ? "ItemID" : "",
        .builtInFilterFields = is.rms || code == "POSV3" || code == "DCS",
        .sortsAnyNumberOfRows = is.generalStore,
        .unicodeAsString = code.startsWith("RMS"),
        .activeItemsFilter = code == "RMSSO" || code == "POSV3",
        .yesNoFlags = code == "SYSFI",
        .storeRows = code == "PACRE",
        .version11Edition = code == "BLTGS" ? "BLTGSv11" : "",
        .connectionName = code == "RMSSO" ? "Zev Sync" : "Zev Sync - " + (code == "REPROv9" ? "REPRO" : code),
    };
}

} // namespace velmark

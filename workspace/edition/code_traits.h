#pragma once

#include "pictures/VEL_constants.h"
#include "pictures/picture_store.h"

#include <QStringList>

namespace velmark {

/// How one menu item follows the edition and what is in use.
enum class MenuRule {
    Shown,
    Hidden,                ///< Out of sight, but enabled.
    Gone,                  ///< Out of sight and disabled.
    EnabledForWeb,         ///< Shown; enabled while web navigation is in use.
    OnlyForWeb,            ///< Shown and enabled only while web navigation is in use.
    ShownInDevelMode,      ///< Shown only in developer mode.
    DisabledWithSidePanel, ///< Shown; disabled while the side panel is.
    GoneWithSidePanel,     ///< Gone while the side panel is shown.
};

struct MenuRules
{
    MenuRule imageNaming = MenuRule::Shown;
    MenuRule pictureDirectory = MenuRule::Shown;
    MenuRule descriptionField = MenuRule::Shown;
    MenuRule useNotes = MenuRule::Shown;
    MenuRule itemAssignment = MenuRule::Shown;
    MenuRule structureManager = MenuRule::Shown;
    MenuRule generateReports = MenuRule::Hidden;
    MenuRule spreadsheetImport = MenuRule::Hidden;
};

/// What an edition's code decides beyond its EDITION in VEL.xml. codeTraits() is the only place that tests codes.
struct CodeTraits
{
    QString code;
    PictureStore pictures;
    ImageNamingConvention usualNaming = ImageNamingConvention::ItemDescription;
    MenuRules menus;
    /// Loaded with every item, hidden.
    QStringList productFields;
    /// Loaded hidden while the side panel is shown.
    QStringList sidePanelFields;
    /// "Use Notes" puts "Notes" in the place of "ExtendedDescription" among the side panel's fields.
    bool notesMayDescribe = false;
    bool nativeNavigation = true;
    /// The attribute table's column by which the navigation tables know an item; empty for its key.
    QString navigationItemKey;
    /// The filter dialog offers the columns of the RMS item table.
    bool builtInFilterFields = false;
    bool sortsAnyNumberOfRows = false;
    /// The filter takes Unicode columns for strings.
    bool unicodeAsString = false;
    /// On SQL Server the item filter starts with the active items.
    bool activeItemsFilter = false;
    /// Columns of one character that hold "Y" or "N" are edited with a list of the two.
    bool yesNoFlags = false;
    /// The POS items' per-store rows of additional information are made after connecting.
    bool storeRows = false;
    /// The edition that takes over on a database of version 11 or later; empty when none does.
    QString version11Edition;
    /// The registry key of the connection string, which the synchronisation service reads too.
    QString connectionName;
};

/// The traits of the edition code, taken once when the edition is selected. Each trait tests the code,
/// case-sensitively, in one of three ways: whole ("QBPOS"), by its beginning (the picture directory's source,
/// "RMS..."), or for a part anywhere in it (a product family, so that an edition added to VEL.xml as "RMSTEST" counts
/// as one of RMS's).
CodeTraits codeTraits(const QString& code);

} // namespace velmark

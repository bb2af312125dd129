#pragma once

#include "workspace/edition/edition_in_use.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>

class QMainWindow;
class QMenuBar;

namespace velmark {

/// The main window's menus, tool bar and pop-up menus. Others give the actions their effect.
class MainActions
{
public:
    /// The grid's commands answer to their keys while the focus is in `grid`.
    MainActions(QMainWindow& window, QWidget& grid);

    void apply(const editionInUse::MenuStates& state);
    /// Offers or withdraws everything that works on the item list.
    void setItemCommandsAvailable(bool available);
    void SetCommitControlsEnabled(bool enabled);
    void SetFilterButtonStates(bool filtered);

    QAction* mnuExit;

    QMenu* mnuItems;
    QAction* btnCommitChanges;
    QAction* btnDiscardChanges;
    QAction* mnuFilterByAttributes;
    QAction* mnuModifiedAndPending;
    QAction* mnuModifiedAndCommitted;
    QAction* mnuModifiedAndConflicting;
    QAction* btnRemoveFilter;

    QAction* mnuConfigureDatabase;
    QAction* mnuConfigurationProperties;
    QMenu* mnuNavigationStructure;
    QAction* mnuNavigationManagement;
    QMenu* mnuPictureDirectory;
    QAction* mnuAutoPicturePath;
    QAction* mnuCustomPicturePath;
    QMenu* mnuImageNaming;
    QAction* mnuUseItemLookupCode;
    QAction* mnuUseItemDescription;
    QAction* mnuUseFilename;
    QMenu* mnuDescriptionField;
    QAction* mnuUseExtendedDescription;
    QAction* mnuUseNotes;
    QAction* mnuShowNavigationFields;
    QAction* mnuShowCurrentRow;
    QAction* mnuShowExtendedAttributeEditor;
    QAction* mnuAllowColumnResize;
    QAction* mnuGenerateReports;

    QMenu* mnuProfilesMenu;
    QMenu* mnuProfiles;
    QAction* mnuAddNewProfile;
    QAction* mnuDeleteProfile;

    QMenu* mnuAttributes;
    QAction* mnuAttributeList;
    QAction* mnuAddNewAttribute;
    QAction* btnAttributeVisibility;

    QAction* mnuManagePicklists;
    QAction* mnuSpreadsheetImport;
    QAction* mnuWebNavConfiguration;
    QAction* mnuNavigationManager;
    QAction* mnuCommandBuilder;

    QAction* mnuOnlineHelp;
    QAction* mnuShowTipOfTheDay;
    QAction* mnuAbout;

    QToolBar* tlbMain;
    QAction* btnEnableFilter;
    QAction* btnRefresh;

    /// The grid's pop-up menu.
    QMenu* mnuItem;
    QAction* mnuCopy;
    QAction* mnuPaste;
    QAction* mnuPasteFromClipboard;
    QAction* mnuApplyFormula;
    QMenu* mnuStringFunctions;
    QAction* mnuAssignValues;
    QAction* mnuInsertTextBefore;
    QAction* mnuInsertTextAfter;
    QAction* mnuFindReplace;
    QAction* mnuCancelRowUpdates;
    QAction* mnuPasteToAll;
    QAction* mnuPasteFor;
    QAction* mnuNextAfterPaste;

    /// The pop-up menu of the side panel's description.
    QMenu* mnuExtendedDesc;
    QAction* mnuExtendedDescCopy;
    QAction* mnuExtendedDescPaste;
    QAction* mnuExtendedDescPasteToAll;
    QAction* mnuExtendedDescPasteFor;

private:
    void createItemsMenu(QMenuBar& bar);
    void createOptionsMenu(QMenuBar& bar);
    void createAttributeMenus(QMenuBar& bar);
    void createToolsAndHelpMenus(QMenuBar& bar);
    void createToolBar(QMainWindow& window);
    void createGridMenu(QWidget& grid);
    void createDescriptionMenu(QWidget& window);

    QMenu* m_toolsMenu;
};

} // namespace velmark

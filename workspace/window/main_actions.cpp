#include "workspace/window/main_actions.h"

#include "workspace/edition/app_log.h"
#include "workspace/window/artwork.h"

#include <QActionGroup>
#include <QMainWindow>
#include <QMenuBar>

namespace velmark {

namespace {

using artwork::Tool;

QAction* add(QWidget* holder, const char* name, const QString& text, const QKeySequence& shortcut = {})
{
    QAction* action = holder->addAction(text, shortcut);
    action->setObjectName(name);
    return action;
}

QAction* addOption(QMenu* menu, const char* name, const QString& text, const QKeySequence& shortcut = {})
{
    QAction* action = add(menu, name, text, shortcut);
    action->setCheckable(true);
    return action;
}

void makeExclusive(QMenu* menu)
{
    auto* group = new QActionGroup(menu);
    for (QAction* action : menu->actions())
        group->addAction(action);
}

void setState(QAction* action, editionInUse::MenuState state)
{
    action->setVisible(state.visible);
    action->setEnabled(state.enabled);
}

} // namespace

MainActions::MainActions(QMainWindow& window, QWidget& grid)
{
    QMenuBar& bar = *window.menuBar();
    mnuExit = add(bar.addMenu("&File"), "mnuExit", "E&xit");
    createItemsMenu(bar);
    createOptionsMenu(bar);
    createAttributeMenus(bar);
    createToolsAndHelpMenus(bar);
    createToolBar(window);
    createGridMenu(grid);
    createDescriptionMenu(window);

    SetCommitControlsEnabled(false);
    SetFilterButtonStates(false);
    setItemCommandsAvailable(false);
}

void MainActions::createItemsMenu(QMenuBar& bar)
{
    mnuItems = bar.addMenu("&Items");
    btnCommitChanges = add(mnuItems, "btnCommitChanges", "&Commit Changes");
    btnDiscardChanges = add(mnuItems, "btnDiscardChanges", "&Discard Changes");
    mnuItems->addSeparator();
    QMenu* filters = mnuItems->addMenu("&Apply Filter");
    mnuFilterByAttributes = add(filters, "mnuFilterByAttributes", "&Filter based on Attributes..");
    filters->addSeparator();
    mnuModifiedAndPending = add(filters, "mnuModifiedAndPending", "Modified and &Pending Commit");
    mnuModifiedAndCommitted = add(filters, "mnuModifiedAndCommitted", "Modified and Co&mmitted");
    mnuModifiedAndConflicting = add(filters, "mnuModifiedAndConflicting", "Modified and &Conflicting");
    btnRemoveFilter = add(mnuItems, "btnRemoveFilter", "&Remove Filter");
}

void MainActions::createOptionsMenu(QMenuBar& bar)
{
    QMenu* menu = bar.addMenu("&Options");
    mnuConfigureDatabase = add(menu, "mnuConfigureDatabase", "&Configure Database...");
    mnuConfigurationProperties = add(menu, "mnuConfigurationProperties", "Configuration P&roperties...");
    menu->addSeparator();

    mnuNavigationStructure = menu->addMenu("Item &Navigation Structure");
    mnuNavigationStructure->addSeparator();
    mnuNavigationManagement = add(mnuNavigationStructure, "mnuNavigationManagement", "Navigation &Management...");

    mnuPictureDirectory = menu->addMenu("&Picture Directory");
    mnuAutoPicturePath = addOption(mnuPictureDirectory, "mnuAutoPicturePath", "Auto Detect");
    mnuCustomPicturePath = addOption(mnuPictureDirectory, "mnuCustomPicturePath", "Custom Path");

    mnuImageNaming = menu->addMenu("&Image Naming Convention");
    mnuUseItemLookupCode = addOption(mnuImageNaming, "mnuUseItemLookupCode", "Use Item&LookupCode");
    mnuUseItemDescription = addOption(mnuImageNaming, "mnuUseItemDescription", "Use Item &Description");
    mnuUseFilename = addOption(mnuImageNaming, "mnuUseFilename", "Use &Filename");

    mnuDescriptionField = menu->addMenu("Item &Description Field");
    mnuUseExtendedDescription =
        addOption(mnuDescriptionField, "mnuUseExtendedDescription", "Use &Extended Description");
    mnuUseNotes = addOption(mnuDescriptionField, "mnuUseNotes", "Use &Notes");
    for (QMenu* choices : {mnuPictureDirectory, mnuImageNaming, mnuDescriptionField})
        makeExclusive(choices);
    menu->addSeparator();

    mnuShowNavigationFields = addOption(menu, "mnuShowNavigationFields", "Show Navigation &Fields");
    mnuShowCurrentRow = addOption(menu, "mnuShowCurrentRow", "&Show Current Row");
    mnuShowExtendedAttributeEditor =
        addOption(menu, "mnuShowExtendedAttributeEditor", "Show &Extended Attributes Editor");
    mnuAllowColumnResize = addOption(menu, "mnuAllowColumnResize", "&Allow Column Resize");
    menu->addSeparator();
    mnuGenerateReports = add(menu, "mnuGenerateReports", "&Generate Reports...");
}

void MainActions::createAttributeMenus(QMenuBar& bar)
{
    mnuProfilesMenu = bar.addMenu("&Profiles");
    mnuProfiles = mnuProfilesMenu->addMenu("&Current Profile");
    mnuAddNewProfile = add(mnuProfilesMenu, "mnuAddNewProfile", "&Add New Profile...");
    mnuDeleteProfile = add(mnuProfilesMenu, "mnuDeleteProfile", "&Delete Current Profile");

    mnuAttributes = bar.addMenu("&Attributes");
    mnuAttributeList = add(mnuAttributes, "mnuAttributeList", "Cordane VEL Attribute &List...");
    mnuAddNewAttribute = add(mnuAttributes, "mnuAddNewAttribute", "&Add New Attribute...");
    btnAttributeVisibility = add(mnuAttributes, "btnAttributeVisibility", "Attribute &Visibility...");
}

void MainActions::createToolsAndHelpMenus(QMenuBar& bar)
{
    m_toolsMenu = bar.addMenu("&Tools");
    mnuManagePicklists = add(m_toolsMenu, "mnuManagePicklists", "Manage &Picklists...");
    mnuSpreadsheetImport = add(m_toolsMenu, "mnuSpreadsheetImport", "&Spreadsheet Importation...");
    mnuWebNavConfiguration = add(m_toolsMenu, "mnuWebNavConfiguration", "&Navigation Structure Manager..");
    mnuNavigationManager = add(m_toolsMenu, "mnuNavigationManager", "&Item Navigation Assignment...");
    mnuCommandBuilder = add(m_toolsMenu, "mnuCommandBuilder", "&Command Builder...");
    mnuCommandBuilder->setVisible(AppLog::InDevelMode());

    QMenu* help = bar.addMenu("&Help");
    mnuOnlineHelp = add(help, "mnuOnlineHelp", "Online &Help...", Qt::Key_F1);
    mnuShowTipOfTheDay = add(help, "mnuShowTipOfTheDay", "Show &Tip of the Day...");
    help->addSeparator();
    mnuAbout = add(help, "mnuAbout", "&About...");
}

void MainActions::createToolBar(QMainWindow& window)
{
    tlbMain = window.addToolBar("Tool Bar");
    tlbMain->setObjectName("tlbMain");
    tlbMain->setMovable(false);
    tlbMain->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tlbMain->toggleViewAction()->setVisible(false);

    const auto show = [this](QAction* action, Tool tool) {
        action->setIcon(artwork::icon(tool));
        tlbMain->addAction(action);
    };
    btnEnableFilter = add(tlbMain, "btnEnableFilter", {});
    show(btnEnableFilter, Tool::Filter);
    show(btnRemoveFilter, Tool::RemoveFilter);
    tlbMain->addSeparator();
    show(btnAttributeVisibility, Tool::Columns);
    tlbMain->addSeparator();
    show(btnCommitChanges, Tool::Commit);
    show(btnDiscardChanges, Tool::Discard);
    tlbMain->addSeparator();
    btnRefresh = add(tlbMain, "btnRefresh", "Refresh");
    show(btnRefresh, Tool::Refresh);
}

void MainActions::createGridMenu(QWidget& grid)
{
    mnuItem = new QMenu(&grid);
    mnuItem->setObjectName("mnuItem");
    mnuCopy = add(mnuItem, "mnuCopy", "&Copy", Qt::CTRL | Qt::Key_C);
    mnuPaste = add(mnuItem, "mnuPaste", "&Paste", Qt::CTRL | Qt::Key_V);
    mnuPasteFromClipboard =
        add(mnuItem, "mnuPasteFromClipboard", "Paste from Windows Clip&board", Qt::CTRL | Qt::Key_B);
    mnuItem->addSeparator();
    mnuApplyFormula = add(mnuItem, "mnuApplyFormula", "Apply &Formula...", Qt::CTRL | Qt::Key_A);
    mnuStringFunctions = mnuItem->addMenu("&String Functions");
    mnuAssignValues = add(mnuStringFunctions, "mnuAssignValues", "&Assign Values...", Qt::Key_F10);
    mnuInsertTextBefore = add(mnuStringFunctions, "mnuInsertTextBefore", "Insert Text &Before...", Qt::Key_F8);
    mnuInsertTextAfter = add(mnuStringFunctions, "mnuInsertTextAfter", "Insert Text A&fter...", Qt::Key_F9);
    mnuFindReplace = add(mnuStringFunctions, "mnuFindReplace", "&Replace Text...", Qt::CTRL | Qt::Key_R);
    mnuItem->addSeparator();
    mnuCancelRowUpdates = add(mnuItem, "mnuCancelRowUpdates", "Cancel Current &Row Changes", Qt::Key_F12);
    mnuItem->addSeparator();
    mnuPasteToAll = add(mnuItem, "mnuPasteToAll", "&Paste to all rows", Qt::Key_F2);
    mnuPasteFor = add(mnuItem, "mnuPasteFor", "&Paste for...", Qt::Key_F3);
    mnuNextAfterPaste = addOption(mnuItem, "mnuNextAfterPaste", "&Move Forward", Qt::CTRL | Qt::Key_M);
    mnuNextAfterPaste->setChecked(true);

    for (QAction* action : mnuItem->actions() + mnuStringFunctions->actions()) {
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        action->setShortcutVisibleInContextMenu(true);
        if (!action->shortcut().isEmpty())
            grid.addAction(action);
    }
}

void MainActions::createDescriptionMenu(QWidget& window)
{
    mnuExtendedDesc = new QMenu(&window);
    mnuExtendedDescCopy = add(mnuExtendedDesc, "mnuExtendedDescCopy", "&Copy");
    mnuExtendedDescPaste = add(mnuExtendedDesc, "mnuExtendedDescPaste", "&Paste");
    mnuExtendedDesc->addSeparator();
    mnuExtendedDescPasteToAll = add(mnuExtendedDesc, "mnuExtendedDescPasteToAll", "&Paste to all rows");
    mnuExtendedDescPasteFor = add(mnuExtendedDesc, "mnuExtendedDescPasteFor", "&Paste for...");
}

void MainActions::apply(const editionInUse::MenuStates& state)
{
    setState(mnuImageNaming->menuAction(), state.imageNaming);
    setState(mnuDescriptionField->menuAction(), state.descriptionField);
    setState(mnuUseNotes, state.useNotes);
    setState(mnuNavigationManager, state.itemAssignment);
    setState(mnuWebNavConfiguration, state.structureManager);
    setState(mnuSpreadsheetImport, state.spreadsheetImport);
    mnuGenerateReports->setVisible(state.generateReports.visible);
    // Whether there is a picture directory to choose is otherwise for the side panel to say.
    if (!state.pictureDirectory.visible)
        setState(mnuPictureDirectory->menuAction(), state.pictureDirectory);
}

void MainActions::setItemCommandsAvailable(bool available)
{
    tlbMain->setVisible(available);
    for (const QMenu* menu : {mnuItems, mnuAttributes, mnuProfilesMenu, m_toolsMenu})
        menu->menuAction()->setEnabled(available);
    mnuNavigationManagement->setEnabled(available);
    mnuGenerateReports->setEnabled(available);
}

void MainActions::SetCommitControlsEnabled(bool enabled)
{
    btnCommitChanges->setEnabled(enabled);
    btnDiscardChanges->setEnabled(enabled);
}

void MainActions::SetFilterButtonStates(bool filtered)
{
    btnRemoveFilter->setEnabled(filtered);
    btnEnableFilter->setText(filtered ? "Modify Filter" : "Enable Filter");
}

} // namespace velmark

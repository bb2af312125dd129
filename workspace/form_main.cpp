#include "workspace/form_main.h"

#include "platform/ui/prompt.h"
#include "workspace/edition/app_context.h"
#include "workspace/edition/configuration_properties.h"
#include "workspace/import/form_spreadsheet_import.h"
#include "workspace/items/cell_editors.h"
#include "workspace/tools/about_box.h"
#include "workspace/tools/commands/form_cmd_builder.h"
#include "workspace/tools/online_help.h"
#include "workspace/tools/reports.h"
#include "workspace/tools/tip_of_day.h"
#include "workspace/window/form_splash.h"
#include "workspace/window/item_status_bar.h"
#include "workspace/window/list_pane.h"
#include "workspace/window/window_state.h"

#include <QCloseEvent>
#include <QSplitter>

namespace velmark {

namespace {

TBriskXPThemeZebraGRID* createGrid(DataSet& items, QWidget* parent)
{
    auto* grid = new TBriskXPThemeZebraGRID(parent);
    grid->setObjectName("grdMain");
    grid->setZebraStaticCount(ColumnLayout::intStaticCols);
    grid->setDataSet(&items);
    return grid;
}

} // namespace

TfrmMain::TfrmMain(AppContext& context)
    : m_context(context)
    , m_items(context.connection)
    , m_splitter(new QSplitter(this))
    , m_grid(createGrid(m_items, this))
    , m_actions(*this, *m_grid)
    , m_catalog(context)
    , m_visibility(context.settings)
    , m_navigation(context)
    , m_navigationColumns(m_navigation, m_items, context.log)
    , m_connection(context, m_items, m_catalog, m_navigation, this)
    , m_batch(context, m_items, m_connection, this)
    , m_options(context, m_actions, *m_grid, m_batch)
    , m_list({context, m_items, *m_grid, m_catalog, m_navigation, m_navigationColumns, m_visibility, m_connection,
              m_batch, m_options.options()})
    , m_editors(new CellEditors(*m_grid, context, m_navigationColumns, m_batch))
    , m_cellCommands(*m_grid, m_navigationColumns, m_batch, context.log)
    , m_gridMenu(m_actions, *m_grid, m_cellCommands)
    , m_statusBar(new ItemStatusBar(*m_grid, m_batch, m_cellCommands, this))
    , m_profiles({context.log, m_visibility, m_items, m_list, m_batch, *m_actions.mnuProfiles, this})
    , m_attributes({context, m_catalog, m_visibility, m_connection, m_batch, m_list, *m_grid, *m_editors})
    , m_sidePanel({context, m_items, m_list, m_cellCommands, m_actions, m_options.options(), *m_splitter})

    , m_navigationCommands(context, m_navigation, m_list, m_batch, *m_actions.mnuNavigationStructure, this)
    , m_aboutBox(UserSettings::installationFile())
{
    setObjectName("frmMain");
    layOut();
    connectJobs();
    connectAttributeActions();
    connectToolActions();
    connectItemActions();
    connectBulkActions();
    connectOptionActions();
    connectNavigationActions();
    ConfigureEditionBits();
    restoreWindowState(*this, context.settings.registry());
}

TfrmMain::~TfrmMain()
{
    // The widgets outlive the jobs that they report on, so they must have heard the last of the items by then.
    m_sidePanel.DestroyExtendedEditor();
    m_items.close();
}

void TfrmMain::layOut()
{
    m_splitter->setObjectName("splExtendedSplitter");
    m_splitter->setChildrenCollapsible(false);
    m_splitter->addWidget(new ListPane(*m_grid, m_list.sort()));
    setCentralWidget(m_splitter);
    setStatusBar(m_statusBar);
    m_grid->setFocus();
}

void TfrmMain::connectJobs()
{
    connect(&m_connection, &ConnectionLifecycle::connected, this, guarded([this] { configureMode(); }));
    connect(&m_connection, &ConnectionLifecycle::disconnected, this, &TfrmMain::showDisconnected);
    connect(&m_connection, &ConnectionLifecycle::terminated, this, [this] {
        m_terminated = true;
        emit terminated();
    });
    connect(&m_batch, &PendingBatch::stateChanged, this,
            [this] { m_actions.SetCommitControlsEnabled(m_batch.InTransaction()); });
    connect(&m_list, &ItemList::reloaded, this, &TfrmMain::ConfigureEditionBits);
    connect(&m_list.filter(), &ListFilter::changed, this, &TfrmMain::ConfigureEditionBits);
    connect(&m_navigation.lists(), &TdmMain::namesChanged, m_grid->viewport(), qOverload<>(&QWidget::update));
    connect(&m_options, &OptionsMenu::reloadNeeded, this, guarded([this] { m_list.Reload(); }));
    connect(&m_options, &OptionsMenu::extendedEditorToggled, this, [this] {
        m_sidePanel.ConfigureExtendedAttributeEditor();
        ConfigureEditionBits();
    });
}

void TfrmMain::connectAttributeActions()
{
    connect(&m_profiles, &Profiles::switched, m_statusBar, &ItemStatusBar::setProfile);
    on(m_actions.mnuAddNewProfile, [this] { m_profiles.CreateProfile(); });
    on(m_actions.mnuDeleteProfile, [this] { m_profiles.DeleteCurrentProfile(); });
    on(m_actions.mnuAttributeList, [this] { m_attributes.ShowAttributeList(); });
    on(m_actions.mnuAddNewAttribute, [this] { m_attributes.AddNewAttribute(); });
    on(m_actions.btnAttributeVisibility, [this] { m_attributes.SelectColumns(); });
    on(m_actions.mnuManagePicklists, [this] { m_attributes.ManagePicklists(); });
}

void TfrmMain::connectToolActions()
{
    on(m_actions.mnuGenerateReports, [this] { GenerateReports(m_context.config(), m_catalog, *m_grid); });
    on(m_actions.mnuCommandBuilder, [this] { showCommandBuilder(m_context, m_context.edition.eleEdition(), this); });
    on(m_actions.mnuShowTipOfTheDay, [this] { showTipOfTheDay(m_context.settings.registry(), this); });
    on(m_actions.mnuAbout, [this] { m_aboutBox.Show(this); });
}

void TfrmMain::connectItemActions()
{
    using Status = DataSet::StatusFilter;
    on(m_actions.mnuExit, [this] { close(); });
    on(m_actions.btnCommitChanges, [this] { m_batch.CommitTransaction(true); });
    on(m_actions.btnDiscardChanges, [this] { m_batch.confirmDiscard(); });
    on(m_actions.btnRefresh, [this] {
        runGuarded([this] { m_list.layout().saveColumnWidthsAndOrder(); });
        m_list.Reload();
    });
    for (QAction* action : {m_actions.btnEnableFilter, m_actions.mnuFilterByAttributes})
        on(action, [this] { m_list.filter().loadFilter(ListFilter::Dialog::Show); });
    on(m_actions.mnuSpreadsheetImport, [this] { mnuSpreadsheetUpdateClick(); });
    on(m_actions.btnRemoveFilter, [this] { m_list.filter().RemoveFilter(false); });
    on(m_actions.mnuModifiedAndPending, [this] { m_list.filter().SetRecordStatusFilter(Status::Pending); });
    on(m_actions.mnuModifiedAndCommitted, [this] { m_list.filter().SetRecordStatusFilter(Status::Written); });
    on(m_actions.mnuModifiedAndConflicting, [this] { m_list.filter().SetRecordStatusFilter(Status::Conflicting); });
}

void TfrmMain::connectNavigationActions()
{
    on(m_actions.mnuNavigationManagement, [this] { m_navigationCommands.manageSystems(); });
    on(m_actions.mnuNavigationManager, [this] { m_navigationCommands.assignItems(); });
    on(m_actions.mnuWebNavConfiguration, [this] { m_navigationCommands.manageStructure(); });
}

void TfrmMain::connectBulkActions()
{
    on(m_actions.mnuApplyFormula, [this] { m_bulkEdits.applyFormula(); });
    on(m_actions.mnuAssignValues, [this] { m_bulkEdits.AssignValues(); });
    on(m_actions.mnuInsertTextBefore, [this] { m_bulkEdits.InsertText(BulkEdits::Place::Before); });
    on(m_actions.mnuInsertTextAfter, [this] { m_bulkEdits.InsertText(BulkEdits::Place::After); });
    on(m_actions.mnuFindReplace, [this] { m_bulkEdits.replaceText(); });
    on(m_actions.mnuPasteToAll, [this] { m_bulkEdits.PasteToAll(); });
    on(m_actions.mnuPasteFor, [this] { m_bulkEdits.pasteFor(); });
    on(m_actions.mnuExtendedDescCopy, [this] { m_bulkEdits.copyDescription(); });
    on(m_actions.mnuExtendedDescPaste, [this] { m_bulkEdits.pasteDescription(); });
    on(m_actions.mnuExtendedDescPasteToAll, [this] { m_bulkEdits.pasteDescriptionToAll(); });
    on(m_actions.mnuExtendedDescPasteFor, [this] { m_bulkEdits.pasteDescriptionFor(); });
}

void TfrmMain::connectOptionActions()
{
    on(m_actions.mnuConfigureDatabase, [this] {
        // Without a connection pending changes cannot be applied, and the set-up is the way back to one.
        if (!m_context.connection.isOpen() || m_batch.ConfirmPendingUpdates())
            m_connection.ConfigureDatabase();
    });
    on(m_actions.mnuConfigurationProperties, [this] {
        if (!m_batch.ConfirmPendingUpdates())
            return;
        if (EditConfigurationProperties(m_context, this)) {
            m_navigation.loadNavFields();
            m_navigation.configureItemNavigation();
            m_sidePanel.tablePropertiesUpdated();
        }
        m_list.Reload();
    });
    on(m_actions.mnuOnlineHelp, [this] { showOnlineHelp(this); });
}

void TfrmMain::on(QAction* action, std::function<void()> handler)
{
    connect(action, &QAction::triggered, this, guarded(std::move(handler)));
}

bool TfrmMain::start()
{
    {
        const TfrmSplash splash;
        m_connection.start();
    }
    if (m_terminated)
        return false;
    show();
    if (m_context.connection.isOpen())
        scheduleTipOfTheDay(m_context.settings.registry(), this);
    return true;
}

void TfrmMain::configureMode()
{
    m_context.DebugLog("configureMode: Configuring extended attributes");
    m_sidePanel.ConfigureExtendedAttributeEditor();
    m_context.DebugLog("configureMode: Configuring extended attributes completed");
    m_actions.setItemCommandsAvailable(true);

    m_context.DebugLog("configureMode: switchToProfile(" + m_visibility.GetCurrentProfile() + ')');
    m_profiles.SwitchToProfile(m_visibility.GetCurrentProfile());

    m_context.DebugLog("configureMode: configuring edition bits..");
    ConfigureEditionBits();
    m_context.DebugLog("configureMode: configuring edition bits: done");
}

void TfrmMain::showDisconnected()
{
    m_sidePanel.hide();
    m_actions.setItemCommandsAvailable(m_items.pendingCount() > 0);
    ConfigureEditionBits();
}

void TfrmMain::ConfigureEditionBits()
{
    const TAPPConfig& config = m_context.config();
    const bool filtered = m_list.filter().isFiltered();
    setWindowTitle("Cordane VEL - " + config.EditionName + " Edition" + (filtered ? " [Filtered]" : ""));
    m_aboutBox.ApplicationName = m_aboutBox.ApplicationNameWithVersion = "Zev VEL";
    m_actions.SetFilterButtonStates(filtered);
    m_actions.mnuConfigurationProperties->setVisible(m_context.connection.isOpen()
                                                     && !m_context.edition.TableProperties().isEmpty());
    m_actions.apply(editionInUse::menus(m_context.traits(), {.webNavigation = m_navigation.webNavEnabled(),
                                                             .sidePanel = m_options.options().showExtendedEditor,
                                                             .develMode = AppLog::InDevelMode()}));
}

void TfrmMain::mnuSpreadsheetUpdateClick()
{
    if (!m_batch.DoCheckBrowseMode() || !m_connection.DBConnectionIsWorking())
        return;
    TfrmSpreadsheetImport wizard(m_context, this);
    prompt::run(wizard);
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    event->ignore();
    runGuarded([&] {
        event->setAccepted(m_batch.ConfirmPendingUpdates());
        saveWindowState(*this, m_context.settings.registry());
        m_list.layout().saveColumnWidthsAndOrder();
        if (event->isAccepted()) {
            m_navigation.saveSelection();
            m_list.forgetUnusedFilter();
        }
    });
}

void TfrmMain::wheelEvent(QWheelEvent* event)
{
    m_grid->wheelEvent(event);
}

} // namespace velmark

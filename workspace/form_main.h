#pragma once

#include "workspace/attributes/attribute_commands.h"
#include "workspace/attributes/field_visibility.h"
#include "workspace/attributes/profiles.h"
#include "workspace/bulk/bulk_edits.h"
#include "workspace/controls/BriskXPThemeZebraGRID.h"
#include "workspace/items/cell_commands.h"
#include "workspace/items/column_catalog.h"
#include "workspace/items/connection_lifecycle.h"
#include "workspace/items/item_list.h"
#include "workspace/items/pending_batch.h"
#include "workspace/navigation/navigation.h"
#include "workspace/navigation/navigation_columns.h"
#include "workspace/navigation/navigation_commands.h"
#include "workspace/tools/about_box.h"
#include "workspace/window/grid_menu.h"
#include "workspace/window/main_actions.h"
#include "workspace/window/options_menu.h"
#include "workspace/window/side_panel.h"

#include <QMainWindow>

namespace velmark {

class CellEditors;
class ItemStatusBar;

/// The main window. It owns the jobs of the workspace, lays out their widgets and connects the actions to them.
class TfrmMain : public QMainWindow
{
    Q_OBJECT

public:
    explicit TfrmMain(AppContext& context);
    ~TfrmMain() override;

    /// Connects under the splash picture, then shows the window. False when the program must end instead.
    bool start();

    DataSet& qryItems() { return m_items; }
    TBriskXPThemeZebraGRID& grdMain() { return *m_grid; }
    ItemList& itemList() { return m_list; }

signals:
    /// The program cannot go on. No edits are pending.
    void terminated();

protected:
    void closeEvent(QCloseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void layOut();
    void connectJobs();
    void connectItemActions();
    void connectAttributeActions();
    void connectNavigationActions();
    void connectBulkActions();
    void connectOptionActions();
    void connectToolActions();
    void on(QAction* action, std::function<void()> handler);

    void configureMode();
    void showDisconnected();
    void ConfigureEditionBits();
    void mnuSpreadsheetUpdateClick();

    AppContext& m_context;
    DataSet m_items;
    QSplitter* m_splitter;
    TBriskXPThemeZebraGRID* m_grid;
    MainActions m_actions;

    // Each job is handed the ones above it that it needs.
    ColumnCatalog m_catalog;
    FieldVisibility m_visibility;
    Navigation m_navigation;
    NavigationColumns m_navigationColumns;
    ConnectionLifecycle m_connection;
    PendingBatch m_batch;
    OptionsMenu m_options;
    ItemList m_list;
    CellEditors* m_editors;
    CellCommands m_cellCommands;
    GridMenu m_gridMenu;
    ItemStatusBar* m_statusBar;
    Profiles m_profiles;
    AttributeCommands m_attributes;
    SidePanel m_sidePanel;
    BulkEdits m_bulkEdits{*m_grid, m_batch, m_cellCommands, m_sidePanel};

    NavigationCommands m_navigationCommands;
    TBriskOrbAboutBox m_aboutBox;

    bool m_terminated = false;
};

} // namespace velmark

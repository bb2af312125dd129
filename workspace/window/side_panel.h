#pragma once

#include "pictures/item_editor_host.h"
#include "workspace/items/view_options.h"

#include <QObject>

#include <memory>

class QSplitter;

namespace velmark {

class AppContext;
class CellCommands;
class DataSet;
class ItemList;
class MainActions;
class TfrmExtendedItemEditor;

/// Hosts the extended item editor beside the grid, and stands for the main window in its eyes.
class SidePanel : public QObject, private ItemEditorHost
{
    Q_OBJECT

public:
    struct Parts
    {
        AppContext& context;
        DataSet& items;
        ItemList& list;
        CellCommands& commands;
        MainActions& actions;
        const ViewOptions& options;
        QSplitter& splitter;
    };

    explicit SidePanel(const Parts& parts);
    ~SidePanel() override;

    /// Makes the editor anew, or removes it, as the option says.
    void ConfigureExtendedAttributeEditor();
    void DestroyExtendedEditor();
    void hide();
    /// Null while the option is off.
    TfrmExtendedItemEditor* editor() const { return m_editor.get(); }

    /// While a bulk edit runs, the editor does no picture work for the rows that it visits.
    void ProgressStateChanged(bool running);
    void tablePropertiesUpdated();

private:
    void SetExtendedEditorWidth(int width);
    void setPanelWidth(int width);
    void bindEditor();

    TBriskSyncDAOBase& DAO() override;
    QString editionCode() const override;
    PictureStore pictureStore() const override;
    ItemFields itemFields() const override;
    QString tableProperty(const QString& name) const override;
    ImageNamingConvention imageNamingConvention() const override;
    SettingsStore& registrySettings() override;
    SettingsStore& editionSettings() override;
    void DebugLog(const QString& message) override;
    bool InDevelMode() const override;
    void DoMoveNext() override;
    QMenu& extendedDescMenu() override;
    PictureDirectoryMenu pictureDirectoryMenu() override;

    Parts m_parts;
    std::unique_ptr<TfrmExtendedItemEditor> m_editor;
    /// The width to go back to while the editor has asked for a wider panel; 0 otherwise.
    int m_keptWidth = 0;
};

} // namespace velmark

#pragma once

#include "dao/unit_sync_dao_base.h"
#include "pictures/form_extendeditemEditor.h"
#include "platform/system/files.h"
#include "platform/system/settings_store.h"
#include "tests/pictures/test_pictures.h"
#include "tests/support/sandbox.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/test_database.h"
#include "tests/support/widgets.h"

#include <QMenu>

class QListWidget;

namespace velmark::test {

/// Plays the main window around a side panel, on a SQLite database behind openTransactSqlDriver().
///
/// A test creates its tables in `database`, then calls openPanel(). Pictures go to pictureDirectory().
class PictureShop : public testing::Test, public ItemEditorHost
{
public:
    PictureShop();

    TBriskSyncDAOBase& DAO() override { return m_dao; }
    QString editionCode() const override { return edition; }
    PictureStore pictureStore() const override { return store; }
    ItemFields itemFields() const override { return fields; }
    QString tableProperty(const QString& name) const override { return properties.value(name); }
    ImageNamingConvention imageNamingConvention() const override { return naming; }
    SettingsStore& registrySettings() override { return m_registrySettings; }
    SettingsStore& editionSettings() override { return m_editionSettings; }
    void DebugLog(const QString& message) override { trace << message; }
    bool InDevelMode() const override { return develMode; }
    void DoMoveNext() override { items.next(); }
    /// Loads the items again, as the main window does.
    void Reload();
    QMenu& extendedDescMenu() override { return m_descriptionMenu; }
    PictureDirectoryMenu pictureDirectoryMenu() override { return {m_directoryMenu, m_autoDetect, m_customPath}; }

protected:
    /// Loads the items and shows the panel of that edition, which keeps its pictures in that store.
    void openPanel(const QString& editionCode, PictureStore pictures, const QString& itemQuery);
    QString pictureDirectory() const { return sandbox.path("pictures") + '/'; }
    /// Writes a picture of one colour into the sandbox, in the format of its extension, and returns its path.
    QString pictureFile(const QString& name, const QColor& colour) const;

    // What the user does and sees.
    void showTab(const QString& title);
    void clickPicture();
    void drop(const QStringList& fileNames, const QString& onto = "imgProduct");
    /// Waits for the panel's next refresh.
    void waitForRefresh();
    /// See colourOf().
    QString shownPicture() const;
    QListWidget& gallery() const;
    QStringList galleryColours() const;
    /// Selects that thumbnail, asks for its deletion and confirms.
    void deleteFromGallery(int row, const QString& expectedError = {});
    /// Makes the database refuse an event such as "DELETE ON Item", with the message "refused", until allow().
    void refuse(const QString& event);
    void allow();

    Sandbox sandbox;
    ScriptedPrompter user;
    TestDatabase database{Engine::Sqlite};
    Connection connection;
    DataSet items{connection};

    QString edition;
    PictureStore store{.directory = PictureDirectorySource::Rms};
    ItemFields fields{.primaryKey = "ID", .sku = "Code", .description = "Description"};
    QMap<QString, QString> properties;
    ImageNamingConvention naming = ImageNamingConvention::ItemDescription;
    bool develMode = false;
    QStringList trace;

private:
    TblAppDebugger m_debugger;
    TBriskSyncDAOBase m_dao;
    RegistryIniFile m_registrySettings;
    IniFile m_editionSettings;
    QMenu m_descriptionMenu;
    QMenu m_directoryMenu;
    QAction m_autoDetect;
    QAction m_customPath;

protected:
    // Last, because it must go before all that it uses.
    std::unique_ptr<TfrmExtendedItemEditor> panel;
};

} // namespace velmark::test

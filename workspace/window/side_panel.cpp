#include "workspace/window/side_panel.h"

#include "pictures/form_extendeditemEditor.h"
#include "platform/system/names.h"
#include "platform/ui/prompt.h"
#include "workspace/edition/app_context.h"
#include "workspace/items/cell_commands.h"
#include "workspace/items/item_list.h"
#include "workspace/window/main_actions.h"

#include <QSplitter>

namespace velmark {

namespace {
constexpr int usualWidth = 249;
}

SidePanel::SidePanel(const Parts& parts)
    : m_parts(parts)
{
    connect(&parts.list, &ItemList::reloaded, this, guarded([this] { bindEditor(); }));
    connect(&parts.items, &DataSet::afterScroll, this, guarded([this] {
        if (m_editor)
            m_editor->triggerRecordChanged();
    }));
    DestroyExtendedEditor();
}

SidePanel::~SidePanel() = default;

void SidePanel::ConfigureExtendedAttributeEditor()
{
    DestroyExtendedEditor();
    if (!m_parts.options.showExtendedEditor || !m_parts.context.connection.isOpen())
        return;
    try {
        m_editor = std::make_unique<TfrmExtendedItemEditor>(static_cast<ItemEditorHost&>(*this));
        connect(m_editor.get(), &TfrmExtendedItemEditor::widthRequested, this, &SidePanel::SetExtendedEditorWidth);
        m_parts.splitter.addWidget(m_editor.get());
        m_parts.splitter.setStretchFactor(0, 1);
        setPanelWidth(usualWidth);
        bindEditor();
    } catch (const Error& failure) {
        prompt::message(&m_parts.splitter, "Exception whilst enabling extended attribute editor: " + failure.message());
    }
}

void SidePanel::DestroyExtendedEditor()
{
    m_editor.reset();
    m_keptWidth = 0;
    m_parts.actions.mnuPictureDirectory->menuAction()->setVisible(false);
}

void SidePanel::hide()
{
    if (m_editor)
        m_editor->hide();
}

void SidePanel::bindEditor()
{
    if (m_editor)
        m_editor->setDataset(m_parts.items);
}

void SidePanel::ProgressStateChanged(bool running)
{
    if (m_editor && running)
        m_editor->suspendPictures();
    else if (m_editor)
        m_editor->resumePictures();
}

void SidePanel::tablePropertiesUpdated()
{
    if (m_editor)
        m_editor->tablePropertiesUpdated();
}

void SidePanel::SetExtendedEditorWidth(int width)
{
    if (width != 0) {
        m_keptWidth = m_editor->width();
        setPanelWidth(width);
    } else if (m_keptWidth > 0) {
        setPanelWidth(std::exchange(m_keptWidth, 0));
    }
}

void SidePanel::setPanelWidth(int width)
{
    QSplitter& splitter = m_parts.splitter;
    splitter.setSizes({std::max(1, splitter.width() - splitter.handleWidth() - width), width});
}

TBriskSyncDAOBase& SidePanel::DAO()
{
    return m_parts.context.DAO;
}

QString SidePanel::editionCode() const
{
    return m_parts.context.config().EditionCode;
}

PictureStore SidePanel::pictureStore() const
{
    return m_parts.context.traits().pictures;
}

ItemEditorHost::ItemFields SidePanel::itemFields() const
{
    const TAPPConfig& config = m_parts.context.config();
    return {config.PrimaryKey, config.SKUField, config.DescriptionField};
}

QString SidePanel::tableProperty(const QString& name) const
{
    const auto* property = names::find(m_parts.context.edition.TableProperties(), &ConfigurationProperty::name, name);
    return property ? property->value : QString();
}

ImageNamingConvention SidePanel::imageNamingConvention() const
{
    return m_parts.options.imageNaming;
}

SettingsStore& SidePanel::registrySettings()
{
    return m_parts.context.settings.registry();
}

SettingsStore& SidePanel::editionSettings()
{
    return m_parts.context.settings.settingsFile();
}

void SidePanel::DebugLog(const QString& message)
{
    m_parts.context.DebugLog(message);
}

bool SidePanel::InDevelMode() const
{
    return AppLog::InDevelMode();
}

void SidePanel::DoMoveNext()
{
    m_parts.commands.DoMoveNext();
}

QMenu& SidePanel::extendedDescMenu()
{
    return *m_parts.actions.mnuExtendedDesc;
}

ItemEditorHost::PictureDirectoryMenu SidePanel::pictureDirectoryMenu()
{
    const MainActions& actions = m_parts.actions;
    return {*actions.mnuPictureDirectory, *actions.mnuAutoPicturePath, *actions.mnuCustomPicturePath};
}

} // namespace velmark

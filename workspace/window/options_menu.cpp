#include "workspace/window/options_menu.h"

#include "platform/ui/prompt.h"
#include "workspace/controls/BriskXPThemeZebraGRID.h"
#include "workspace/edition/app_context.h"
#include "workspace/items/pending_batch.h"
#include "workspace/window/main_actions.h"

namespace velmark {

namespace {

constexpr char section[] = "Settings";

ViewOptions storedOptions(AppContext& context)
{
    using enum ImageNamingConvention;
    const SettingsStore& registry = context.settings.registry();
    const SettingsStore& file = context.settings.settingsFile();
    const ImageNamingConvention usual = context.traits().usualNaming;
    const auto naming = ImageNamingConvention(file.readInteger(section, "ImageNamingConvention", int(usual)));
    return {.showNavigationFields = registry.readBool(section, "ShowAdditionalCols", true),
            .showExtendedEditor = registry.readBool(section, "ShowExtendedEditor", true),
            .useNotes = file.readInteger(section, "DescriptionField", 0) == 1,
            .imageNaming = naming == ItemDescription || naming == Filename ? naming : ItemLookupCode};
}

} // namespace

OptionsMenu::OptionsMenu(AppContext& context, MainActions& actions, TBriskXPThemeZebraGRID& grid, PendingBatch& batch)
    : m_context(context)
    , m_actions(actions)
    , m_batch(batch)
    , m_options(storedOptions(context))
{
    showOptions();
    bindGridOption(actions.mnuAllowColumnResize, "AllowColResize", [&grid](bool on) { grid.setColumnsResizable(on); });
    bindGridOption(actions.mnuShowCurrentRow, "ShowCurrentRow", [&grid](bool on) {
        grid.setZebraColorStatics(on);
        grid.setIndicatorVisible(!on);
    });

    const auto on = [this](QAction* action, std::function<void()> handler) {
        connect(action, &QAction::triggered, this, guarded(std::move(handler)));
    };
    on(actions.mnuShowNavigationFields, [this] {
        changeListOption(m_options.showNavigationFields, m_actions.mnuShowNavigationFields->isChecked());
        m_context.settings.registry().writeBool(section, "ShowAdditionalCols", m_options.showNavigationFields);
    });
    on(actions.mnuShowExtendedAttributeEditor, [this] {
        // The panel needs further columns; without it, the list can stay as it is.
        if (m_actions.mnuShowExtendedAttributeEditor->isChecked())
            changeListOption(m_options.showExtendedEditor, true);
        else
            m_options.showExtendedEditor = false;
        emit extendedEditorToggled();
        m_context.settings.registry().writeBool(section, "ShowExtendedEditor", m_options.showExtendedEditor);
    });
    on(actions.mnuUseExtendedDescription, [this] { chooseDescriptionField(false); });
    on(actions.mnuUseNotes, [this] { chooseDescriptionField(true); });

    // The file that is read at the start: connecting may change the edition, and with it the current settings file.
    const QString file = context.settings.GetConfigFilePath("settings.ini");
    const QList<QAction*> namings = actions.mnuImageNaming->actions();
    for (int tag = 0; tag < namings.size(); ++tag) {
        on(namings[tag], [this, tag, file] {
            m_options.imageNaming = ImageNamingConvention(tag);
            IniFile(file).writeInteger(section, "ImageNamingConvention", tag);
        });
    }
}

void OptionsMenu::bindGridOption(QAction* action, const QString& key, const std::function<void(bool)>& apply)
{
    action->setChecked(m_context.settings.registry().readBool(section, key, true));
    apply(action->isChecked());
    connect(action, &QAction::triggered, this, guarded([this, action, key, apply] {
                apply(action->isChecked());
                m_context.settings.registry().writeBool(section, key, action->isChecked());
            }));
}

/// The option stays as it was when the user would rather keep pending changes than reload.
void OptionsMenu::changeListOption(bool& option, bool value)
{
    if (!m_batch.ConfirmPendingUpdates())
        return showOptions();
    option = value;
    if (m_context.connection.isOpen())
        emit reloadNeeded();
}

void OptionsMenu::chooseDescriptionField(bool useNotes)
{
    changeListOption(m_options.useNotes, useNotes);
    m_context.settings.settingsFile().writeInteger(section, "DescriptionField", m_options.useNotes);
}

void OptionsMenu::showOptions()
{
    m_actions.mnuShowNavigationFields->setChecked(m_options.showNavigationFields);
    m_actions.mnuShowExtendedAttributeEditor->setChecked(m_options.showExtendedEditor);
    (m_options.useNotes ? m_actions.mnuUseNotes : m_actions.mnuUseExtendedDescription)->setChecked(true);
    m_actions.mnuImageNaming->actions().at(int(m_options.imageNaming))->setChecked(true);
}

} // namespace velmark

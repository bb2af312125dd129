#include "workspace/window/grid_menu.h"

#include "platform/ui/prompt.h"
#include "workspace/controls/ThemeDBGrid.h"
#include "workspace/items/cell_commands.h"
#include "workspace/window/main_actions.h"

namespace velmark {

GridMenu::GridMenu(MainActions& actions, TThemeDBGrid& grid, CellCommands& commands)
    : m_actions(actions)
    , m_grid(grid)
    , m_commands(commands)
{
    grid.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&grid, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        m_grid.finishEditing();
        if (m_grid.dataSet()->isOpen())
            m_actions.mnuItem->popup(m_grid.viewport()->mapToGlobal(at));
    });
    connect(actions.mnuItem, &QMenu::aboutToShow, this, &GridMenu::mnuItemPopup);
    // The keys must work for whichever cell is selected next; each command checks its cell itself.
    connect(
        actions.mnuItem, &QMenu::aboutToHide, this, [this] { enableAll(true); }, Qt::QueuedConnection);

    connect(actions.mnuCopy, &QAction::triggered, this, guarded([this] { m_commands.copy(); }));
    connect(actions.mnuPaste, &QAction::triggered, this, guarded([this] { m_commands.paste(false); }));
    connect(actions.mnuPasteFromClipboard, &QAction::triggered, this, guarded([this] { m_commands.paste(true); }));
    connect(actions.mnuCancelRowUpdates, &QAction::triggered, this, guarded([this] { m_commands.cancelRowUpdates(); }));
    connect(actions.mnuNextAfterPaste, &QAction::toggled, &commands, &CellCommands::setMoveForward);
}

void GridMenu::mnuItemPopup()
{
    const bool writable = !m_commands.SelectedFieldIsReadOnly();
    const Field* field = m_grid.selectedField();
    const auto is = [&](FieldKind kind) { return writable && !field->isCalculated() && field->kind() == kind; };

    enableAll(writable);
    m_actions.mnuCopy->setEnabled(true);
    m_actions.mnuApplyFormula->setEnabled(is(FieldKind::Integer) || is(FieldKind::Float));
    m_actions.mnuStringFunctions->menuAction()->setEnabled(is(FieldKind::String));
    m_actions.mnuCancelRowUpdates->setEnabled(writable && m_grid.dataSet()->current().isPending());
}

void GridMenu::enableAll(bool enabled)
{
    for (QAction* action : m_actions.mnuItem->actions())
        action->setEnabled(enabled);
}

} // namespace velmark

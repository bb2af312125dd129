#include "workspace/navigation/navigation_commands.h"

#include "platform/ui/prompt.h"
#include "workspace/edition/app_context.h"
#include "workspace/items/item_list.h"
#include "workspace/items/pending_batch.h"
#include "workspace/navigation/assignment/form_nav_manager.h"
#include "workspace/navigation/navigation.h"
#include "workspace/navigation/structure/form_cat_dept_manager.h"
#include "workspace/navigation/systems/form_navigation_systems.h"

#include <QMenu>

namespace velmark {

NavigationCommands::NavigationCommands(AppContext& context, Navigation& navigation, ItemList& list, PendingBatch& batch,
                                       QMenu& menu, QWidget* window)
    : m_context(context)
    , m_navigation(navigation)
    , m_list(list)
    , m_batch(batch)
    , m_menu(menu)
    , m_window(window)
{
    connect(&navigation, &Navigation::changed, this, &NavigationCommands::rebuildMenu);
    connect(&m_systems, &QActionGroup::triggered, this,
            [this](const QAction* item) { runGuarded([this, name = item->data().toString()] { switchTo(name); }); });
    rebuildMenu();
}

void NavigationCommands::switchTo(const QString& systemName)
{
    if (!m_batch.ConfirmPendingUpdates())
        return rebuildMenu();
    m_navigation.SelectNavigationSystem(systemName);
    if (m_context.connection.isOpen())
        m_list.Reload();
    m_navigation.saveSelection();
}

void NavigationCommands::manageSystems()
{
    if (!m_batch.ConfirmPendingUpdates())
        return;
    TfrmNavigationSystems dialog(m_context, m_navigation, m_window);
    if (prompt::run(dialog) == QDialog::Accepted)
        switchTo(dialog.systemToUse());
}

void NavigationCommands::assignItems()
{
    if (!m_batch.ConfirmPendingUpdates())
        return;
    runGuarded([this] {
        TfrmNavManager dialog(m_list.filter(), m_window);
        prompt::run(dialog);
    });
    if (m_context.connection.isOpen())
        m_list.Reload();
}

void NavigationCommands::manageStructure()
{
    if (m_batch.DoCheckBrowseMode())
        showNavManager(m_navigation, m_window);
}

void NavigationCommands::rebuildMenu()
{
    for (QAction* item : m_systems.actions()) {
        // One of them may be what the user has just clicked.
        m_menu.removeAction(item);
        m_systems.removeAction(item);
        item->setObjectName({});
        item->deleteLater();
    }

    QStringList names{nativeNavigationName, webNavigationName};
    for (const QString& name : m_navigation.NavigationSystemList()) {
        if (!IsDefaultNavigationSystemName(name))
            names.insert(2, name);
    }
    QAction* separator = m_menu.actions().value(0);
    for (const QString& name : std::as_const(names)) {
        auto* item = new QAction(name + " Navigation", &m_menu);
        item->setObjectName("mnu" + name + "Navigation");
        item->setData(name);
        item->setCheckable(true);
        item->setActionGroup(&m_systems);
        item->setChecked(name == m_navigation.NavigationSystemName());
        item->setEnabled(name != nativeNavigationName || m_navigation.DefaultNavigationSystemName() == name);
        m_menu.insertAction(separator, item);
    }
}

} // namespace velmark

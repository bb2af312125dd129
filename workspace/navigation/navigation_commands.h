#pragma once

#include <QActionGroup>

class QMenu;

namespace velmark {

class AppContext;
class ItemList;
class Navigation;
class PendingBatch;

/// The main window's commands on navigation: the menu that switches between the systems, and the dialogs.
class NavigationCommands : public QObject
{
    Q_OBJECT

public:
    /// The systems are listed at the top of `menu`.
    NavigationCommands(AppContext& context, Navigation& navigation, ItemList& list, PendingBatch& batch, QMenu& menu,
                       QWidget* window);

    /// Takes the system into use and reloads the items, unless the user would rather keep pending changes.
    void switchTo(const QString& systemName);
    /// These show their dialogs.
    void manageSystems();
    void assignItems();
    void manageStructure();

private:
    void rebuildMenu();

    AppContext& m_context;
    Navigation& m_navigation;
    ItemList& m_list;
    PendingBatch& m_batch;
    QMenu& m_menu;
    QWidget* m_window;
    QActionGroup m_systems{nullptr};
};

} // namespace velmark

#pragma once

#include <QActionGroup>

class QMenu;

namespace velmark {

class AppContext;
class ItemList;
class Navigation;
class PendingBatch;

/// The main window's commands on navigation, starting with the menu that switches between the systems.
class NavigationCommands : public QObject
{
    Q_OBJECT

public:
    /// The systems are listed at the top of `menu`.
    NavigationCommands(AppContext& context, Navigation& navigation, ItemList& list, PendingBatch& batch, QMenu& menu);

    /// Takes the system into use and reloads the items, unless the user would rather keep pending changes.
    void switchTo(const QString& systemName);

private:
    void rebuildMenu();

    AppContext& m_context;
    Navigation& m_navigation;
    ItemList& m_list;
    PendingBatch& m_batch;
    QMenu& m_menu;
    QActionGroup m_systems{nullptr};
};

} // namespace velmark

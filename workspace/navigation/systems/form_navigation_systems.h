#pragma once

#include "workspace/navigation/systems/navigation_systems.h"

#include <QDialog>

class QTreeWidget;

namespace velmark {

/// Lists the navigation systems, and adds or deletes one. It is accepted when the systems may have changed.
class TfrmNavigationSystems : public QDialog
{
    Q_OBJECT

public:
    TfrmNavigationSystems(AppContext& context, Navigation& navigation, QWidget* parent);

    /// The system to take into use: a new one, or else the one that was in use, even when that is gone.
    const QString& systemToUse() const { return m_systemToUse; }

private:
    void addSystem();
    void deleteSystem();

    NavigationSystems m_systems;
    QString m_systemToUse;
    QTreeWidget* m_list;
};

} // namespace velmark

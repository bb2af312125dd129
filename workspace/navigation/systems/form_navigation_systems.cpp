#include "workspace/navigation/systems/form_navigation_systems.h"

#include "platform/ui/dialog_parts.h"
#include "platform/ui/prompt.h"
#include "workspace/navigation/navigation.h"
#include "workspace/navigation/systems/form_create_navigation_system.h"

#include <QAction>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace velmark {

TfrmNavigationSystems::TfrmNavigationSystems(AppContext& context, Navigation& navigation, QWidget* parent)
    : QDialog(parent)
    , m_systems(context, navigation)
    , m_systemToUse(navigation.NavigationSystemName())
    , m_list(new QTreeWidget)
{
    setWindowTitle("Navigation System Management");

    QLabel* explanation = paragraph(
        "In addition to your POS native navigation system, you can use VEL to create additional supplementary "
        "navigation systems. This is an advanced feature and should not be used unless you know what you're doing! "
        "For assistance contact Brisklane Support.");

    m_list->setObjectName("lstNavigationSystems");
    m_list->setHeaderLabel("Navigation Name");
    m_list->setRootIsDecorated(false);
    for (const QString& name : navigation.NavigationSystemList())
        new QTreeWidgetItem(m_list, {name});

    m_list->setContextMenuPolicy(Qt::ActionsContextMenu);
    QAction* add = m_list->addAction("&Add New...", this, guarded([this] { addSystem(); }));
    add->setObjectName("mnuAddNew");
    QAction* remove = m_list->addAction("&Delete", this, guarded([this] { deleteSystem(); }));
    remove->setObjectName("mnuDelete");
    remove->setEnabled(false);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this,
            [this, remove] { remove->setEnabled(!m_list->selectedItems().isEmpty()); });

    auto* row = new QHBoxLayout;
    for (QAction* action : {add, remove}) {
        QPushButton* button = pushButton("", action->text(), [action] { action->trigger(); });
        button->setEnabled(action->isEnabled());
        connect(action, &QAction::enabledChanged, button, &QWidget::setEnabled);
        row->addWidget(button);
    }
    row->addWidget(dialogButtons(*this, QDialogButtonBox::Close), 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(explanation);
    layout->addWidget(m_list);
    layout->addLayout(row);
    resize(440, 340);
}

void TfrmNavigationSystems::addSystem()
{
    TfrmCreateNavigationSystem question(this);
    if (prompt::run(question) != Accepted)
        return;
    try {
        const WaitCursor busy;
        m_systems.create(question.name());
    } catch (const Error& failure) {
        return prompt::error(this, "Unable to Create Navigation Profile",
                             "Unable to create navigation system " + question.name() + ": " + failure.message());
    }
    m_systemToUse = question.name();
    accept();
}

void TfrmNavigationSystems::deleteSystem()
{
    const QString name = m_list->selectedItems().constFirst()->text(0);
    if (IsDefaultNavigationSystemName(name))
        return prompt::warning(this, "Unable to Delete", "This is a default profile and cannot be deleted");
    if (!prompt::confirm(this, "Confirm Deletion of Navigation Structure",
                         "Are you sure you wish to delete the '" + name + "' Navigation Structure?"))
        return;
    if (!m_systems.remove(name)) {
        prompt::warning(
            this, "Delete Failed",
            "Failure whilst deleting navigation structure. For assistance please contact Brisklane Supported");
    }
    accept();
}

} // namespace velmark

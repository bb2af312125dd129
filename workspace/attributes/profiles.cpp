#include "workspace/attributes/profiles.h"

#include "platform/system/names.h"
#include "platform/ui/prompt.h"
#include "workspace/attributes/field_visibility.h"
#include "workspace/edition/app_log.h"
#include "workspace/items/item_list.h"
#include "workspace/items/pending_batch.h"

#include <QMenu>
#include <QScopeGuard>

namespace velmark {

Profiles::Profiles(const Parts& parts)
    : m_parts(parts)
{
    connect(&m_choices, &QActionGroup::triggered, this, [this](const QAction* item) {
        runGuarded([this, name = item->data().toString()] { SelectProfileClick(name); });
    });
    m_parts.menu.setToolTipsVisible(true);
    RefreshProfileList();
}

void Profiles::SwitchToProfile(const QString& name)
{
    m_parts.log.DebugLog("SwitchToProfile: SetCurrentProfile(" + name + ')');
    m_parts.visibility.SetCurrentProfile(name);
    emit switched(name);
    m_parts.log.DebugLog("SwitchToProfile: RefreshProfileList()");
    RefreshProfileList();
    if (m_parts.items.pendingCount() == 0)
        m_parts.list.Reload();
    m_parts.log.DebugLog("SwitchToProfile: COMPLETED");
}

void Profiles::SelectProfileClick(const QString& name)
{
    // The click has moved the mark already, whatever comes of it.
    const auto restoreMark = qScopeGuard([this] { RefreshProfileList(); });
    if (m_parts.batch.ConfirmPendingUpdates())
        SwitchToProfile(name);
}

void Profiles::CreateProfile()
{
    const QString caption = "Create Profile";
    const std::optional<QString> name = prompt::askText(m_parts.window, caption, "Enter profile Name");
    if (!name)
        return;
    if (const QString problem = m_parts.visibility.profileNameProblem(*name); !problem.isEmpty())
        return prompt::error(m_parts.window, caption, problem);
    if (!m_parts.batch.ConfirmPendingUpdates())
        return;
    m_parts.visibility.addProfile(*name);
    SwitchToProfile(*name);
}

void Profiles::DeleteCurrentProfile()
{
    const QString name = m_parts.visibility.GetCurrentProfile();
    if (name == FieldVisibility::defaultProfile) {
        return prompt::error(m_parts.window, "Unable to delete profile",
                             "The default profile cannot be deleted - to delete a profile, make it the active "
                             "profile and then choose Delete Profile again");
    }
    if (!m_parts.batch.ConfirmPendingUpdates())
        return;
    m_parts.visibility.removeProfile(name);
    SwitchToProfile(FieldVisibility::defaultProfile);
    prompt::information(m_parts.window, "Delete Profile",
                        "Profile Deleted - Your current profile has been switched to the DEFAULT profile");
}

void Profiles::RefreshProfileList()
{
    FreeProfileMenuItems();
    addMenuItem(FieldVisibility::defaultProfile)->setObjectName("mnuDefaultProfile");
    const QStringList profiles = m_parts.visibility.profileNames();
    if (!profiles.isEmpty())
        m_parts.menu.addSeparator();
    for (const QString& name : profiles)
        addMenuItem(name);
}

void Profiles::FreeProfileMenuItems()
{
    for (QAction* item : m_parts.menu.actions()) {
        // One of them may be what the user has just clicked.
        m_parts.menu.removeAction(item);
        m_choices.removeAction(item);
        item->setObjectName({});
        item->deleteLater();
    }
}

QAction* Profiles::addMenuItem(const QString& name)
{
    QAction* item = m_parts.menu.addAction(QString(name).replace("&", "&&"));
    item->setData(name);
    item->setToolTip(QString("Switch to %1 profile").arg(name));
    item->setCheckable(true);
    item->setActionGroup(&m_choices);
    item->setChecked(names::same(name, m_parts.visibility.GetCurrentProfile()));
    return item;
}

} // namespace velmark

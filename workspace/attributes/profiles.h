#pragma once

#include <QActionGroup>

class QMenu;

namespace velmark {

class AppLog;
class DataSet;
class FieldVisibility;
class ItemList;
class PendingBatch;

/// The Profiles menu: switching between named sets of visible attributes, adding them and deleting them.
class Profiles : public QObject
{
    Q_OBJECT

public:
    struct Parts
    {
        AppLog& log;
        FieldVisibility& visibility;
        DataSet& items;
        ItemList& list;
        PendingBatch& batch;
        /// Gets an item for each profile.
        QMenu& menu;
        QWidget* window;
    };

    explicit Profiles(const Parts& parts);

    /// Loads the list with the profile's columns, unless edits are pending, as they can be after a reconnection.
    void SwitchToProfile(const QString& name);
    /// Asks for the name.
    void CreateProfile();
    void DeleteCurrentProfile();

signals:
    void switched(const QString& name);

private:
    void SelectProfileClick(const QString& name);
    void RefreshProfileList();
    void FreeProfileMenuItems();
    QAction* addMenuItem(const QString& name);

    Parts m_parts;
    QActionGroup m_choices{nullptr};
};

} // namespace velmark

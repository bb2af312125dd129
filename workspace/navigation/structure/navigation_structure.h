#pragma once

#include "workspace/edition/app_config.h"

namespace velmark {

class Navigation;

/// A department or a category.
struct NavEntry
{
    /// Invalid for one that is yet to be added.
    QVariant id;
    QString name;
    QString code;
    /// Only a category has one.
    QVariant departmentId;
};

/// Adds, changes and deletes the departments and categories of the navigation in use, through its shared lists.
///
/// Every change is written at once. One that fails throws, and leaves the lists showing what the database holds.
class NavigationStructure
{
public:
    /// What a list calls its columns. "code" and "department" may name one that it lacks.
    struct Columns
    {
        QString id;
        QString name;
        QString code;
        QString department;
    };

    explicit NavigationStructure(Navigation& navigation);

    DataSet& list(NavLevel level) const;
    Columns columns(NavLevel level) const;
    bool isReadOnly(NavLevel level) const;
    /// The categories that go with the current department.
    int childCount() const;

    /// Lists the categories of the current department afresh.
    void RefreshCategories();

    NavEntry current(NavLevel level) const;
    /// A new category starts in the current department.
    NavEntry blank(NavLevel level) const;
    void save(NavLevel level, const NavEntry& entry);
    /// Deletes the current row; a department together with its categories, or not at all.
    void removeCurrent(NavLevel level);

private:
    bool categoriesBelongToDepartments() const;
    void change(NavLevel level, const std::function<void(DataSet&)>& work);

    Navigation& m_navigation;
};

} // namespace velmark

#pragma once

#include "platform/ui/dataset_model.h"
#include "workspace/edition/app_config.h"

namespace velmark {

class AppLog;
class LookupCombo;
class Navigation;

/// The department and category of each item: the name columns of the item list, and the keys behind them.
class NavigationColumns : public QObject
{
    Q_OBJECT

public:
    NavigationColumns(Navigation& navigation, DataSet& items, AppLog& log);

    /// The level whose name the field shows; nothing for any other field.
    static std::optional<NavLevel> levelOf(const Field& field);
    /// A stored column of such a name would take the place of a name column.
    static bool isNameColumn(const QString& fieldName);

    /// The item columns that the names are made from.
    QStringList keyFields() const;
    QList<GridColumn> gridColumns() const;
    /// Adds the calculated fields to the closed item dataset.
    void defineFields();

    /// The current item's key: its own, or the inherited one while it has none.
    QVariant key(NavLevel level) const;
    /// Puts the current item, which is then being edited, into a department or category; an empty key into none.
    void setKey(NavLevel level, const QVariant& key);
    /// Fills the list with what the current item can be put into, and chooses what it is in.
    void ConfigureNavDropdown(LookupCombo& dropdown, NavLevel level);

private:
    QList<NavLevel> levels() const;
    void DepartmentFieldChanged(const Field& field, const QVariant& previous);

    Navigation& m_navigation;
    DataSet& m_items;
    AppLog& m_log;
    Subscription m_fieldChanged;
};

} // namespace velmark

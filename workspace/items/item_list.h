#pragma once

#include "platform/ui/dataset_model.h"
#include "workspace/filter/list_filter.h"
#include "workspace/filter/list_sort.h"
#include "workspace/items/column_layout.h"
#include "workspace/items/item_query.h"
#include "workspace/items/view_options.h"

namespace velmark {

class ColumnCatalog;
class ConnectionLifecycle;
class FieldVisibility;
class Navigation;
class NavigationColumns;
class PendingBatch;
class TThemeDBGrid;

/// The list of items in the main grid: which columns it loads and shows, and its loading.
class ItemList : public QObject
{
    Q_OBJECT

public:
    struct Parts
    {
        AppContext& context;
        DataSet& items;
        TThemeDBGrid& grid;
        ColumnCatalog& catalog;
        Navigation& navigation;
        NavigationColumns& navigationColumns;
        FieldVisibility& visibility;
        ConnectionLifecycle& connection;
        PendingBatch& batch;
        const ViewOptions& options;
    };

    explicit ItemList(const Parts& parts);

    /// Builds the fields and the columns anew and loads the rows. False when the user keeps pending changes instead,
    /// or when the connection had to be repaired first.
    bool Reload();
    /// Deletes the statements of a filter that the user has removed.
    void forgetUnusedFilter();

    /// False for the columns that are never shown as attributes.
    bool FieldIsViewable(const QString& fieldName) const;
    const ItemQuery& query() const { return m_query; }
    ColumnLayout& layout() { return m_layout; }
    ListFilter& filter() { return m_filter; }
    ListSort& sort() { return m_sort; }

signals:
    /// Reload() has begun: from here the user waits for the rows.
    void reloading();
    /// Also when loading failed and the dataset is closed.
    void reloaded();

private:
    QList<GridColumn> chooseFields();
    std::optional<GridColumn> AddAttributeField(const QString& fieldName, bool warnIfMissing);
    void RefreshList(int position);
    bool startsFiltered() const;
    void openItems();

    Parts m_parts;
    ItemQuery m_query;
    ColumnLayout m_layout;
    ListSort m_sort;
    ListFilter m_filter;
};

} // namespace velmark

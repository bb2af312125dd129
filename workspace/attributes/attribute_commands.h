#pragma once

#include "workspace/attributes/attribute_table.h"
#include "workspace/attributes/pick_lists.h"

namespace velmark {

class CellEditors;
class ConnectionLifecycle;
class ItemList;
class PendingBatch;
class TThemeDBGrid;

/// The commands that decide which attributes exist, which of them show, and which values are offered for them.
class AttributeCommands
{
public:
    struct Parts
    {
        AppContext& context;
        ColumnCatalog& catalog;
        FieldVisibility& visibility;
        ConnectionLifecycle& connection;
        PendingBatch& batch;
        ItemList& list;
        TThemeDBGrid& grid;
        CellEditors& editors;
    };

    explicit AttributeCommands(const Parts& parts);
    Q_DISABLE_COPY_MOVE(AttributeCommands)

    void ShowAttributeList();
    void AddNewAttribute();
    void SelectColumns();
    void ManagePicklists();

private:
    bool readColumns();
    QStringList selectableFields() const;
    bool isSelectable(const QString& fieldName) const;

    Parts m_parts;
    AttributeTable m_table;
    PickLists m_pickLists;
};

} // namespace velmark

#pragma once

#include <QString>

namespace velmark {

class AppContext;
class ColumnCatalog;
class DataSet;
class FieldVisibility;

/// The columns of the attribute table. A change is made at once; one that fails throws and changes no setting.
class AttributeTable
{
public:
    AttributeTable(AppContext& context, ColumnCatalog& catalog, FieldVisibility& visibility);

    DataSet& columnList() const;
    /// Reads the listings of the item query's tables afresh; throws when it cannot.
    void RefreshColumnList();

    bool isProtected(const QString& name) const;
    bool existsInItemTable(const QString& name) const;
    bool exists(const QString& name) const;

    /// `typeIndex` counts among the database's attribute types.
    void add(const QString& name, int typeIndex);
    void remove(const QString& name);

private:
    AppContext& m_context;
    ColumnCatalog& m_catalog;
    FieldVisibility& m_visibility;
};

} // namespace velmark

#pragma once

#include "platform/data/dataset.h"

#include <optional>

namespace velmark {

class AppContext;

/// A column of one of the item query's tables. Its type is a code in SQL Server's numbering.
struct ListedColumn
{
    QString table;
    int xtype = 0;
    int length = 0;
};

/// The column that tells active items from inactive ones, and the value that the active ones have.
struct ActiveFlag
{
    QString table;
    QString fieldName;
    int value = 1;
};

/// The field for a column; nothing for a type that is never loaded.
std::optional<FieldDef> fieldDefFor(const QString& name, const ListedColumn& column);

/// The column listings of the item query's tables: which column lives where, and of what type it is.
class ColumnCatalog
{
public:
    explicit ColumnCatalog(AppContext& context);

    /// Reads the listings afresh, or closes them. False when that failed.
    bool setTableFieldFinderState(bool active);
    bool FieldFinderActive() const { return qryPrimaryTableFields.isOpen() && qryVELFields.isOpen(); }
    /// Throws, with the reason, unless the listings are open.
    void requireListings() const;

    /// Where the listings have the column. The edition may name another table for it.
    std::optional<ListedColumn> GetFieldTable(const QString& fieldName) const;
    /// The same, with whatever the edition states about the column put in place of what the listings say.
    std::optional<ListedColumn> columnFor(const QString& fieldName) const;
    /// Asks the database, and compares the name exactly.
    bool FieldExistsInTable(const QString& fieldName, const QString& table) const;

    void discoverActiveFlag();
    const std::optional<ActiveFlag>& activeFlag() const { return m_activeFlag; }

    /// The columns of the joined tables, or of the POS item table when there are none.
    DataSet qryPrimaryTableFields;
    /// The columns of the attribute table.
    DataSet qryVELFields;

private:
    AppContext& m_context;
    std::optional<ActiveFlag> m_activeFlag;
    QString m_problem;
};

} // namespace velmark

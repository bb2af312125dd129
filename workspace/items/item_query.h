#pragma once

#include "platform/data/dataset.h"

namespace velmark {

class AppContext;

/// The columns that the item list loads, and the query that is made of them.
class ItemQuery
{
public:
    explicit ItemQuery(AppContext& context);

    void clear() { m_fields.clear(); }
    /// A column that is loaded already is not added again.
    void addField(const FieldDef& field);
    const std::vector<FieldDef>& fields() const { return m_fields; }
    /// The escaped column, with its table when it is one of these.
    QString columnSql(const QString& fieldName) const;

    /// Gives a closed dataset these columns, with the keys by which its rows are written back.
    void defineFields(DataSet& items) const;
    /// `filterSql` is a whole WHERE clause, or empty.
    void BuildItemQuery(DataSet& items, const QString& filterSql) const;

private:
    AppContext& m_context;
    std::vector<FieldDef> m_fields;
};

} // namespace velmark

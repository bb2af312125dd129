#pragma once

#include "workspace/import/import_fields.h"

#include <QStringList>

#include <optional>

namespace velmark {

class SettingsStore;

/// A spreadsheet column and the item column that it stands for.
struct MappedColumn
{
    int column = 0;
    QString header;
    ImportField field;
};

/// Which spreadsheet column finds the items, and which ones are written to them.
struct ImportPlan
{
    MappedColumn code;
    QList<MappedColumn> values;
    FieldDef description;
};

/// The choice of an item column for each spreadsheet column, which is remembered by header.
class ColumnMapping
{
public:
    static constexpr int none = -1;

    ColumnMapping(ImportFields fields, SettingsStore& settings);

    /// Starts with the saved mappings; a header without one maps to the item column that has it as its display name.
    void setHeaders(const QStringList& headers);
    const QStringList& headers() const { return m_headers; }
    const QList<ImportField>& fields() const { return m_fields.offered; }

    /// A position in fields(), or `none`.
    int fieldOf(int column) const { return m_choices.at(column); }
    void map(int column, int field) { m_choices[column] = field; }
    void save() const;

    /// Nothing when no column is mapped to the look-up code.
    std::optional<ImportPlan> plan() const;

private:
    ImportFields m_fields;
    SettingsStore& m_settings;
    QStringList m_headers;
    QList<int> m_choices;
};

} // namespace velmark

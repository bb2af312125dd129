#include "workspace/import/import_fields.h"

#include "platform/system/names.h"
#include "workspace/edition/app_context.h"
#include "workspace/items/column_catalog.h"

namespace velmark {

namespace {

/// Knows the keys that the edition states and those that the database declares.
class KeyColumns
{
public:
    explicit KeyColumns(AppContext& context)
        : m_context(context)
    {}

    bool contains(const FieldDef& field)
    {
        if (!m_byTable.contains(field.table))
            m_byTable.insert(field.table, keysOf(field.table));
        return m_byTable[field.table].contains(field.name, Qt::CaseInsensitive);
    }

private:
    QStringList keysOf(const QString& table) const
    {
        const TAPPConfig& config = m_context.config();
        QStringList keys = m_context.connection.driver().keyColumns(table) << config.PrimaryKey;
        if (names::same(table, config.RemoteTable))
            keys << config.RemoteKey;
        for (const TableKey& key : config.RowKeys) {
            for (const TableKey::Part& part : key.parts) {
                keys << part.field;
                if (names::same(table, key.table))
                    keys << part.column;
            }
        }
        return keys;
    }

    AppContext& m_context;
    QHash<QString, QStringList> m_byTable;
};

/// A name that several tables have means the column that the item list shows under it.
std::optional<FieldDef> describe(const ColumnCatalog& catalog, const QString& name)
{
    const std::optional<ListedColumn> column = catalog.columnFor(name);
    std::optional<FieldDef> def = column ? fieldDefFor(name, *column) : std::nullopt;
    // The listings call every type that they do not know a text, and give its length in bytes. Values are cut to
    // that length here, so the driver's word must count.
    if (def && def->type == FieldType::String)
        return FieldDef{.name = name, .table = def->table};
    return def;
}

FieldDef require(const ColumnCatalog& catalog, const QString& name)
{
    if (const auto def = describe(catalog, name))
        return *def;
    throw Error("The field \"" + name + "\" could not be found.");
}

void sortAndTellApart(QList<ImportField>& fields)
{
    std::ranges::stable_sort(fields, [](const ImportField& a, const ImportField& b) {
        return a.DisplayName.compare(b.DisplayName, Qt::CaseInsensitive) < 0;
    });
    // Mappings are saved by display name.
    for (qsizetype index = fields.size() - 1; index > 0; --index) {
        if (names::same(fields[index].DisplayName, fields[index - 1].DisplayName))
            fields[index].DisplayName += " (" + fields[index].def.name + ')';
    }
}

} // namespace

ImportFields ImportFields::read(AppContext& context)
{
    ColumnCatalog catalog(context);
    catalog.setTableFieldFinderState(true);
    catalog.requireListings();

    const TAPPConfig& config = context.config();
    ImportFields fields{.description = require(catalog, config.DescriptionField)};
    KeyColumns keys(context);
    const FieldDef code = require(catalog, config.SKUField);
    // The grid's own titles, so that a sheet saved from the grid maps itself.
    fields.offered.append({config.SKUCaption, code, true, keys.contains(code)});
    const auto captionOf = [&](const QString& name) {
        return names::same(name, config.DescriptionField) ? config.DescriptionCaption
                                                          : context.edition.FieldNameToCaption(name);
    };

    QStringList passedOver = context.edition.lsHiddenFields() + QStringList{code.name};
    for (const DataSet* listing : {&catalog.qryPrimaryTableFields, &catalog.qryVELFields}) {
        for (const Record& row : listing->records()) {
            const QString name = row.text("name").trimmed();
            if (passedOver.contains(name, Qt::CaseInsensitive))
                continue;
            passedOver.append(name);
            if (const auto def = describe(catalog, name); def && !keys.contains(*def))
                fields.offered.append({captionOf(name), *def});
        }
    }
    sortAndTellApart(fields.offered);
    return fields;
}

} // namespace velmark

#include "workspace/import/column_mapping.h"

#include "platform/system/names.h"
#include "platform/system/settings_store.h"

namespace velmark {

namespace {

constexpr char section[] = "ImportMappings";
using Entry = SettingsStore::Entries::value_type;

int GetSavedMapping(const QString& header, const SettingsStore::Entries& saved, const QList<ImportField>& fields)
{
    const Entry* entry = names::find(saved, &Entry::first, header);
    const QString& name = entry ? entry->second : header;
    const ImportField* field = names::find(fields, &ImportField::DisplayName, name);
    // A column that is shown under another title now was saved, or may be headed, by its own name.
    if (!field) {
        const auto named =
            std::ranges::find_if(fields, [&](const ImportField& f) { return names::same(f.def.name, name); });
        field = named == fields.end() ? nullptr : &*named;
    }
    return field ? int(field - fields.data()) : ColumnMapping::none;
}

} // namespace

ColumnMapping::ColumnMapping(ImportFields fields, SettingsStore& settings)
    : m_fields(std::move(fields))
    , m_settings(settings)
{}

void ColumnMapping::setHeaders(const QStringList& headers)
{
    const SettingsStore::Entries saved = m_settings.entries(section);
    m_headers = headers;
    m_choices.clear();
    for (const QString& header : headers)
        m_choices.append(GetSavedMapping(header, saved, fields()));
}

void ColumnMapping::save() const
{
    SettingsStore::Entries saved = m_settings.entries(section);
    for (int column = 0; column < m_headers.size(); ++column) {
        names::remove(saved, &Entry::first, m_headers[column]);
        if (fieldOf(column) != none)
            saved.append({m_headers[column], fields()[fieldOf(column)].DisplayName});
    }
    m_settings.replaceSection(section, saved);
}

std::optional<ImportPlan> ColumnMapping::plan() const
{
    std::optional<MappedColumn> code;
    QList<MappedColumn> values;
    for (int column = 0; column < m_headers.size(); ++column) {
        if (fieldOf(column) == none)
            continue;
        const MappedColumn mapped{column, m_headers[column], fields()[fieldOf(column)]};
        if (mapped.field.isLookupCode && !code)
            code = mapped;
        else if (!mapped.field.isKey)
            values.append(mapped);
    }
    if (!code)
        return std::nullopt;
    return ImportPlan{*code, values, m_fields.description};
}

} // namespace velmark

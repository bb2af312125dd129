#include "workspace/attributes/field_visibility.h"

#include "platform/system/names.h"
#include "workspace/edition/user_settings.h"

namespace velmark {

namespace {
constexpr char sectionName[] = "Enabled";
}

FieldVisibility::FieldVisibility(UserSettings& settings)
    : m_settings(settings)
{}

QString FieldVisibility::section() const
{
    return m_settings.addEditionSuffix(sectionName);
}

QString FieldVisibility::GetCurrentProfile() const
{
    return m_settings.registry().readString(m_settings.MainSection(), "CurrentProfile", defaultProfile);
}

bool FieldVisibility::GetFieldEnabled(const QString& fieldName, bool fallback) const
{
    const bool savedLast = m_settings.FieldFile().readBool(section(), fieldName, fallback);
    return m_settings.registry().readBool(GetCurrentProfile(), fieldName, savedLast);
}

QStringList FieldVisibility::enabledFields()
{
    SettingsStore& file = m_settings.FieldFile();
    if (file.sectionExists(sectionName)) {
        SettingsStore::Entries entries = file.entries(sectionName);
        for (auto& [name, value] : entries)
            value = value.isEmpty() ? "0" : value;
        file.writeEntries(section(), entries);
        file.eraseSection(sectionName);
    }

    QStringList fields = file.keys(section());
    fields.sort(Qt::CaseInsensitive);
    fields.erase(std::unique(fields.begin(), fields.end(), names::same), fields.end());
    fields.removeIf([this](const QString& name) { return name.contains('#') || !IsFieldEnabled(name); });
    return fields;
}

void FieldVisibility::switchOff(const QString& fieldName)
{
    if (m_settings.registry().valueExists(GetCurrentProfile(), fieldName))
        m_settings.registry().writeBool(GetCurrentProfile(), fieldName, false);
    else
        m_settings.FieldFile().writeBool(section(), fieldName, false);
}

} // namespace velmark

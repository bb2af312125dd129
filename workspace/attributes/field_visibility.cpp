#include "workspace/attributes/field_visibility.h"

#include "platform/system/names.h"
#include "workspace/edition/user_settings.h"

namespace velmark {

namespace {
constexpr char sectionName[] = "Enabled";
constexpr char profilesSection[] = "Profiles";
constexpr char currentProfileKey[] = "CurrentProfile";
} // namespace

FieldVisibility::FieldVisibility(UserSettings& settings)
    : m_settings(settings)
{}

QString FieldVisibility::section() const
{
    return m_settings.addEditionSuffix(sectionName);
}

QStringList FieldVisibility::profileNames() const
{
    QStringList profiles = m_settings.registry().keys(profilesSection);
    profiles.removeIf([this](const QString& name) { return !profileNameProblem(name).isEmpty(); });
    return profiles;
}

QString FieldVisibility::profileNameProblem(const QString& name) const
{
    if (name.trimmed().isEmpty())
        return "A profile needs a name.";
    if (name.contains('/') || name.contains('\\'))
        return "A profile name cannot contain a slash or a backslash.";
    // A profile is a section of the store, which saving it replaces and deleting it erases.
    const QStringList taken{defaultProfile, profilesSection,     m_settings.MainSection(), "Settings",
                            "ColumnWidths", "ColumnSortIndexes", "ImportMappings"};
    if (taken.contains(name.trimmed(), Qt::CaseInsensitive))
        return QString("The name \"%1\" is reserved, choose another one and try again.").arg(name);
    return {};
}

void FieldVisibility::addProfile(const QString& name)
{
    m_settings.registry().writeBool(profilesSection, name, true);
}

void FieldVisibility::removeProfile(const QString& name)
{
    m_settings.registry().eraseSection(name);
    m_settings.registry().deleteKey(profilesSection, name);
}

QString FieldVisibility::GetCurrentProfile() const
{
    const QString name = m_settings.registry().readString(m_settings.MainSection(), currentProfileKey);
    return profileNameProblem(name).isEmpty() ? name : defaultProfile;
}

void FieldVisibility::SetCurrentProfile(const QString& name)
{
    // Every start comes through here, and must get its list even when the store cannot be written.
    if (name != GetCurrentProfile())
        m_settings.registry().writeString(m_settings.MainSection(), currentProfileKey, name);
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

void FieldVisibility::SetFieldsEnabled(const QStringList& fieldNames, const QStringList& enabled)
{
    SettingsStore::Entries entries;
    for (const QString& name : fieldNames)
        entries.append({name, enabled.contains(name) ? "1" : "0"});
    m_settings.registry().replaceSection(GetCurrentProfile(), entries);
    m_settings.FieldFile().replaceSection(section(), entries);
}

void FieldVisibility::addField(const QString& fieldName)
{
    m_settings.FieldFile().writeBool(section(), fieldName, true);
}

void FieldVisibility::removeField(const QString& fieldName)
{
    m_settings.FieldFile().deleteKey(section(), fieldName);
}

} // namespace velmark

#pragma once

#include "platform/system/settings_store.h"

namespace velmark {

/// Where this user's settings for one edition are kept: the per-edition files and the registry store.
class UserSettings
{
public:
    explicit UserSettings(const QString& editionCode);

    /// Files looked up from now on are named for this edition. The registry store and "fields.ini" stay.
    void setEditionCode(const QString& code) { m_editionCode = code; }

    /// The path of a settings file, which is first copied from beside the program when the user has none yet.
    QString GetConfigFilePath(const QString& fileName) const;
    /// A filter's statement file; the item list's when no name is given.
    QString GetFilterFilename(const QString& fileName = {}) const;
    QString addEditionSuffix(const QString& name) const { return name + '_' + m_editionCode; }

    /// The name of the edition's registry key, and of the section that holds the current profile.
    const QString& MainSection() const { return m_mainSection; }
    SettingsStore& registry() { return m_registry; }
    /// "fields.ini".
    SettingsStore& FieldFile() { return m_fieldFile; }
    /// "settings.ini".
    SettingsStore& settingsFile();

    /// "config.ini", which is the same for every user and edition.
    static IniFile installationFile();

private:
    QString m_editionCode;
    QString m_mainSection;
    RegistryIniFile m_registry;
    IniFile m_fieldFile;
    std::optional<IniFile> m_settingsFile;
};

} // namespace velmark

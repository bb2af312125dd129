#include "platform/system/settings_store.h"

namespace velmark {

QStringList SettingsStore::keys(const QString& section) const
{
    QStringList result;
    for (const auto& [key, value] : entries(section))
        result << key;
    return result;
}

bool SettingsStore::valueExists(const QString& section, const QString& key) const
{
    return find(section, key).has_value();
}

QString SettingsStore::readString(const QString& section, const QString& key, const QString& fallback) const
{
    return find(section, key).value_or(fallback);
}

int SettingsStore::readInteger(const QString& section, const QString& key, int fallback) const
{
    bool isNumber = false;
    const int value = readString(section, key).toInt(&isNumber);
    return isNumber ? value : fallback;
}

bool SettingsStore::readBool(const QString& section, const QString& key, bool fallback) const
{
    return readInteger(section, key, fallback) != 0;
}

void SettingsStore::writeString(const QString& section, const QString& key, const QString& value)
{
    writeEntries(section, {{key, value}});
}

void SettingsStore::writeInteger(const QString& section, const QString& key, int value)
{
    writeString(section, key, QString::number(value));
}

void SettingsStore::writeBool(const QString& section, const QString& key, bool value)
{
    writeInteger(section, key, value);
}

IniFile::IniFile(QString path)
    : m_file(std::move(path))
{}

bool IniFile::sectionExists(const QString& section) const
{
    return m_file.read().hasSection(section);
}

SettingsStore::Entries IniFile::entries(const QString& section) const
{
    return m_file.read().entries(section);
}

std::optional<QString> IniFile::find(const QString& section, const QString& key) const
{
    return m_file.read().find(section, key);
}

void IniFile::writeEntries(const QString& section, const Entries& entries)
{
    m_file.update([&](IniDocument& document) { document.write(section, entries); });
}

void IniFile::replaceSection(const QString& section, const Entries& entries)
{
    m_file.update([&](IniDocument& document) { document.replace(section, entries); });
}

void IniFile::deleteKey(const QString& section, const QString& key)
{
    m_file.update([&](IniDocument& document) { document.removeKey(section, key); });
}

void IniFile::eraseSection(const QString& section)
{
    m_file.update([&](IniDocument& document) { document.removeSection(section); });
}

RegistryIniFile::RegistryIniFile(RegistryKey key)
    : m_key(std::move(key))
{}

bool RegistryIniFile::sectionExists(const QString& section) const
{
    return m_key.subKey(section).exists();
}

SettingsStore::Entries RegistryIniFile::entries(const QString& section) const
{
    Entries result;
    for (const auto& [name, value] : m_key.subKey(section).values())
        result.append({name, value.toString()});
    return result;
}

std::optional<QString> RegistryIniFile::find(const QString& section, const QString& key) const
{
    const QVariant value = m_key.subKey(section).value(key);
    return value.isValid() ? std::optional(value.toString()) : std::nullopt;
}

void RegistryIniFile::writeEntries(const QString& section, const Entries& entries)
{
    m_key.subKey(section).change(RegistryKey::Values(entries.begin(), entries.end()));
}

void RegistryIniFile::replaceSection(const QString& section, const Entries& entries)
{
    RegistryKey::Values changes;
    for (const QString& key : keys(section))
        changes.append({key, QVariant()});
    changes.append(RegistryKey::Values(entries.begin(), entries.end()));
    m_key.subKey(section).change(changes);
}

void RegistryIniFile::deleteKey(const QString& section, const QString& key)
{
    m_key.subKey(section).removeValue(key);
}

void RegistryIniFile::eraseSection(const QString& section)
{
    // A section without a name is the store's own key, which holds every other section.
    if (section.count('\\') == section.size())
        replaceSection(section, {});
    else
        m_key.subKey(section).remove();
}

} // namespace velmark

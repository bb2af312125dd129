#include "platform/system/registry.h"

// What depends on where the keys are kept is in registry_windows.cpp and registry_file.cpp.

namespace velmark {

RegistryKey::RegistryKey(RegistryRoot root, const QString& path)
    : m_root(root)
    , m_path(path.split('\\', Qt::SkipEmptyParts))
{}

RegistryKey RegistryKey::subKey(const QString& path) const
{
    RegistryKey key(m_root, path);
    key.m_path = m_path + key.m_path;
    return key;
}

QStringList RegistryKey::valueNames() const
{
    QStringList names;
    for (const auto& [name, value] : values())
        names << name;
    return names;
}

bool RegistryKey::hasValue(const QString& name) const
{
    return valueNames().contains(name, Qt::CaseInsensitive);
}

void RegistryKey::setValue(const QString& name, const QVariant& value) const
{
    change({{name, value}});
}

void RegistryKey::removeValue(const QString& name) const
{
    if (hasValue(name))
        change({{name, QVariant()}});
}

} // namespace velmark

#include "platform/system/registry.h"

#ifdef Q_OS_WIN

#include "platform/system/error.h"

#include <QtEndian>
#include <qt_windows.h>

#include <memory>

namespace velmark {

namespace {

using Handle = std::unique_ptr<std::remove_pointer_t<HKEY>, decltype(&RegCloseKey)>;

constexpr DWORD longestName = 16384;

HKEY rootHandle(RegistryRoot root)
{
    return root == RegistryRoot::CurrentUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
}

LPCWSTR wide(const QString& text)
{
    return reinterpret_cast<LPCWSTR>(text.utf16());
}

// The POS products and the synchronisation service keep their keys in the 32-bit view.
constexpr REGSAM view = KEY_WOW64_32KEY;

Handle openForReading(RegistryRoot root, const QStringList& path)
{
    HKEY key = nullptr;
    const LSTATUS status = RegOpenKeyExW(rootHandle(root), wide(path.join('\\')), 0, KEY_READ | view, &key);
    return {status == ERROR_SUCCESS ? key : nullptr, &RegCloseKey};
}

void check(LSTATUS status, const QStringList& path)
{
    if (status != ERROR_SUCCESS)
        throw Error(QString("Cannot write the registry key \"%1\". %2").arg(path.join('\\'), qt_error_string(status)));
}

Handle openForWriting(RegistryRoot root, const QStringList& path)
{
    HKEY key = nullptr;
    check(RegCreateKeyExW(rootHandle(root), wide(path.join('\\')), 0, nullptr, 0, KEY_READ | KEY_WRITE | DELETE | view,
                          nullptr, &key, nullptr),
          path);
    return {key, &RegCloseKey};
}

/// Lists with RegEnumKeyExW or RegEnumValueW.
template <typename Enumerate>
QStringList listNames(HKEY key, Enumerate enumerate)
{
    QStringList names;
    std::wstring name(longestName, L'\0');
    for (DWORD index = 0; key; ++index) {
        DWORD length = longestName;
        if (enumerate(key, index, name.data(), &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        names << QString::fromWCharArray(name.data(), length);
    }
    return names;
}

QVariant readValue(HKEY key, const QString& name)
{
    DWORD type = REG_NONE;
    DWORD size = 256;
    QByteArray data;
    LSTATUS status = ERROR_MORE_DATA;
    while (key && status == ERROR_MORE_DATA) {
        data.resize(size);
        status = RegQueryValueExW(key, wide(name), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size);
    }
    if (status != ERROR_SUCCESS)
        return {};
    data.resize(size);
    if (type == REG_SZ || type == REG_EXPAND_SZ)
        return QString(reinterpret_cast<const QChar*>(data.constData()), size / 2).section(QChar(0), 0, 0);
    if (type == REG_DWORD && size == sizeof(int))
        return qFromUnaligned<int>(data.constData());
    return type == REG_BINARY ? QVariant(data) : QVariant();
}

LSTATUS writeValue(HKEY key, const QString& name, const QVariant& value)
{
    const auto set = [&](DWORD type, const void* data, qsizetype size) {
        return RegSetValueExW(key, wide(name), 0, type, static_cast<const BYTE*>(data), DWORD(size));
    };
    switch (value.typeId()) {
    case QMetaType::UnknownType: {
        const LSTATUS status = RegDeleteValueW(key, wide(name));
        return status == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : status;
    }
    case QMetaType::Int:
        return set(REG_DWORD, value.constData(), sizeof(int));
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return set(REG_BINARY, bytes.constData(), bytes.size());
    }
    default:
        const QString text = value.toString();
        return set(REG_SZ, text.utf16(), (text.size() + 1) * 2);
    }
}

} // namespace

QString RegistryKey::problem() const
{
    // The registry answers for itself: a value that it cannot give is absent.
    return {};
}

bool RegistryKey::exists() const
{
    return openForReading(m_root, m_path) != nullptr;
}

QStringList RegistryKey::subKeyNames() const
{
    return listNames(openForReading(m_root, m_path).get(), RegEnumKeyExW);
}

RegistryKey::Values RegistryKey::values() const
{
    const Handle key = openForReading(m_root, m_path);
    Values values;
    for (const QString& name : listNames(key.get(), RegEnumValueW))
        values.append({name, readValue(key.get(), name)});
    return values;
}

QVariant RegistryKey::value(const QString& name) const
{
    return readValue(openForReading(m_root, m_path).get(), name);
}

void RegistryKey::change(const Values& changes) const
{
    const Handle key = openForWriting(m_root, m_path);
    for (const auto& [name, value] : changes)
        check(writeValue(key.get(), name, value), m_path);
}

void RegistryKey::remove() const
{
    if (m_path.isEmpty() || !exists())
        return;
    check(RegDeleteTreeW(openForWriting(m_root, m_path).get(), nullptr), m_path);
    check(RegDeleteKeyExW(rootHandle(m_root), wide(m_path.join('\\')), view, 0), m_path);
}

} // namespace velmark

#endif

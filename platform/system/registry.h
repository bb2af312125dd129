#pragma once

#include <QStringList>
#include <QVariant>

namespace velmark {

enum class RegistryRoot { CurrentUser, LocalMachine };

/// A key of the Windows registry or, elsewhere, of the file that stands for one of its roots.
///
/// The object is only a name: the key need not exist, and is made by the first write. Names ignore case. Reading
/// never throws (what cannot be read is absent); a write that fails throws an Error and changes nothing.
class RegistryKey
{
public:
    using Values = QList<std::pair<QString, QVariant>>;

    /// Backslashes separate the path's keys; leading and trailing ones are ignored.
    RegistryKey(RegistryRoot root, const QString& path);

    RegistryKey subKey(const QString& path) const;
    bool exists() const;
    /// Why the key reads as empty although it may not be: its store cannot be read or is damaged. Empty otherwise.
    QString problem() const;
    QStringList subKeyNames() const;
    QStringList valueNames() const;
    /// The names and values, in stored order.
    Values values() const;

    bool hasValue(const QString& name) const;
    /// A QString, an int or a QByteArray; invalid when the value is absent or of any other registry type.
    QVariant value(const QString& name) const;
    /// Takes a QString, an int or a QByteArray.
    void setValue(const QString& name, const QVariant& value) const;
    /// Writes many values in one go and in this order; an invalid value removes its name.
    void change(const Values& changes) const;
    void removeValue(const QString& name) const;
    /// Removes the key with everything below it.
    void remove() const;

private:
    RegistryRoot m_root;
    QStringList m_path;
};

} // namespace velmark

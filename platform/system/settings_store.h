#pragma once

#include "platform/system/ini_document.h"
#include "platform/system/parsed_file.h"
#include "platform/system/registry.h"

#include <QList>
#include <QStringList>

#include <optional>
#include <utility>

namespace velmark {

/// Named texts in named sections. Names ignore case, and Booleans are stored as "1" and "0".
///
/// Every write is stored at once; one that fails throws an Error and changes nothing.
class SettingsStore
{
public:
    using Entries = QList<std::pair<QString, QString>>;

    virtual ~SettingsStore() = default;

    virtual bool sectionExists(const QString& section) const = 0;
    /// The section's names and values, in stored order.
    virtual Entries entries(const QString& section) const = 0;
    virtual std::optional<QString> find(const QString& section, const QString& key) const = 0;
    /// Adds or overwrites the entries in one write; the section's other entries stay.
    virtual void writeEntries(const QString& section, const Entries& entries) = 0;
    /// Leaves the section with exactly these entries.
    virtual void replaceSection(const QString& section, const Entries& entries) = 0;
    virtual void deleteKey(const QString& section, const QString& key) = 0;
    virtual void eraseSection(const QString& section) = 0;
    /// Why the store reads as empty although it may not be: it cannot be read or is damaged. Empty otherwise.
    virtual QString problem() const = 0;

    QStringList keys(const QString& section) const;
    bool valueExists(const QString& section, const QString& key) const;

    QString readString(const QString& section, const QString& key, const QString& fallback = {}) const;
    int readInteger(const QString& section, const QString& key, int fallback) const;
    bool readBool(const QString& section, const QString& key, bool fallback) const;
    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value);
};

/// Settings in an ini file, which need not exist yet. A write keeps the file's comments and order.
class IniFile final : public SettingsStore
{
public:
    explicit IniFile(QString path);

    const QString& path() const { return m_file.path(); }

    bool sectionExists(const QString& section) const override;
    Entries entries(const QString& section) const override;
    std::optional<QString> find(const QString& section, const QString& key) const override;
    void writeEntries(const QString& section, const Entries& entries) override;
    void replaceSection(const QString& section, const Entries& entries) override;
    void deleteKey(const QString& section, const QString& key) override;
    void eraseSection(const QString& section) override;
    QString problem() const override { return m_file.problem(); }

private:
    mutable ParsedFile<IniDocument> m_file;
};

/// Settings under a registry key: sections are its subkeys, entries their values.
class RegistryIniFile final : public SettingsStore
{
public:
    explicit RegistryIniFile(RegistryKey key);

    bool sectionExists(const QString& section) const override;
    Entries entries(const QString& section) const override;
    std::optional<QString> find(const QString& section, const QString& key) const override;
    void writeEntries(const QString& section, const Entries& entries) override;
    void replaceSection(const QString& section, const Entries& entries) override;
    void deleteKey(const QString& section, const QString& key) override;
    void eraseSection(const QString& section) override;
    QString problem() const override { return m_key.problem(); }

private:
    RegistryKey m_key;
};

} // namespace velmark

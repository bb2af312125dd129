#pragma once

#include "workspace/edition/app_config.h"
#include "workspace/edition/code_traits.h"

#include <QDomDocument>
#include <QHash>

namespace velmark {

class AppLog;
class UserSettings;

/// The configuration document, read for one edition.
class Edition
{
public:
    /// Reads "VEL.config" beside the program or, in developer mode, "VEL.xml" when there is one. Throws when the file
    /// is missing, is no XML or was enciphered under another key.
    static QDomDocument readDocument(const QString& cipherKey);

    Edition(const QDomDocument& document, AppLog& log, UserSettings& settings);

    /// Selects the edition, after those that it inherits from. Throws when one is unknown or they form a circle.
    void LoadEditionConfig(const QString& editionCode);

    const TAPPConfig& config() const { return m_config; }
    /// What the edition code decides, looked up when the edition is selected.
    const CodeTraits& traits() const { return m_traits; }
    QDomDocument VELXML() const { return m_document; }
    /// The root of the edition's chain of inheritance: it holds the navigation, commands, titles and column tables.
    QDomElement eleEdition() const { return m_edition; }

    const QList<ConfigurationProperty>& TableProperties() const { return m_properties; }
    /// Stores the values and loads the edition again, so that its SQL takes them.
    void SaveConfigurationProperties(const QList<ConfigurationProperty>& properties);

    /// Both in lower case.
    const QStringList& lsHiddenFields() const { return m_hiddenFields; }
    const QStringList& lsUnfilterableFields() const { return m_unfilterableFields; }
    /// The configured query of a column's lookup list; empty when it has none.
    QString lookupQuery(const QString& fieldName) const { return m_lookups.value(fieldName.toUpper()); }
    QList<ConfiguredField> configuredFields() const;
    std::optional<ConfiguredField> configuredField(const QString& name) const;
    /// Empty when the edition names no table for the column.
    QString GetFieldTableFromXML(const QString& fieldName) const;
    QString FieldNameToCaption(const QString& fieldName, const QString& defaultCaption = {}) const;
    /// Throws when the edition has no such definition.
    TNavFieldRecord LoadNavFieldConfig(NavLevel level, NavType type) const;
    bool UseStringDataTypeForUnicode() const { return m_traits.unicodeAsString; }

    QString TransformFieldTokens(const QString& text, const QString& fields = {}, const QString& whereSql = {}) const;
    /// The edition's item query with further columns, each after ", ", and a WHERE clause, which may be empty.
    QString itemSelect(const QString& fields, const QString& whereSql) const;
    /// Tells a dataset over itemSelect() how each table's rows are found, and shields the attribute table's key.
    void defineKeys(DataSet& items) const;

private:
    void load(const QString& editionCode, QStringList heirs);
    void loadProperties(const QDomElement& edition);
    void loadTables(const QDomElement& edition);
    void loadColumns(const QDomElement& edition);
    void loadFields(const QDomElement& edition);
    void loadQueries(const QDomElement& edition);

    QDomDocument m_document;
    AppLog& m_log;
    UserSettings& m_settings;

    QDomElement m_edition;
    TAPPConfig m_config;
    CodeTraits m_traits;
    QList<ConfigurationProperty> m_properties;
    QStringList m_hiddenFields;
    QStringList m_unfilterableFields;
    QHash<QString, QString> m_lookups;
};

} // namespace velmark

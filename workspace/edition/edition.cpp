#include "workspace/edition/edition.h"

#include "dao/unit_XMLUtils.h"
#include "dao/unit_crypto.h"
#include "platform/system/code_page.h"
#include "platform/system/files.h"
#include "platform/system/folders.h"
#include "platform/system/names.h"
#include "workspace/edition/app_log.h"
#include "workspace/edition/sql_template.h"
#include "workspace/edition/user_settings.h"

namespace velmark {

namespace {

constexpr char defaultInsert[] = "INSERT INTO %PRIMARY_NAME% (%PRIMARY_KEY%) SELECT %REMOTE_KEY% FROM %REMOTE_NAME% "
                                 "WHERE %REMOTE_KEY% NOT IN (SELECT %PRIMARY_KEY% FROM %PRIMARY_NAME%)";
constexpr char defaultSelect[] = "SELECT %s FROM %PRIMARY_NAME% INNER JOIN %REMOTE_NAME% "
                                 "ON %PRIMARY_NAME%.%PRIMARY_KEY%=%REMOTE_NAME%.%REMOTE_KEY% %s";

FieldType dataTypeOf(const QDomElement& element)
{
    return FieldType(GetAttrIntRange(element, "DATATYPE", int(FieldType::Integer)));
}

std::optional<int> integerAttribute(const QDomElement& element, const QString& name)
{
    bool isNumber = false;
    const int value = element.attribute(name).toInt(&isNumber);
    return isNumber ? std::optional(value) : std::nullopt;
}

std::optional<QString> getFieldCaptionFromXML(const QDomElement& titles, const QString& fieldName)
{
    for (const QDomElement& title : ChildElements(titles, "TITLE")) {
        if (names::same(GetAttrDef(title, "FIELD"), fieldName))
            return GetAttrDef(title, "CAPTION", fieldName);
    }
    return std::nullopt;
}

/// "ItemNum, Store_ID=StoreNo": each key column, and the field that holds it when that has another name.
std::vector<TableKey::Part> keyParts(const QString& columns)
{
    std::vector<TableKey::Part> parts;
    for (const QString& part : columns.split(',', Qt::SkipEmptyParts))
        parts.push_back({part.section('=', 0, 0).trimmed(), part.section('=', -1).trimmed()});
    return parts;
}

} // namespace

QDomDocument Edition::readDocument(const QString& cipherKey)
{
    QString path = folders::program() + "/VEL.xml";
    if (!AppLog::InDevelMode() || !QFile::exists(path))
        path = folders::program() + "/VEL.config";
    if (!QFile::exists(path))
        throw Error("Unable to locate VEL Config");

    const QByteArray bytes = files::read(path);
    const QString text = bytes.isValidUtf8() ? QString::fromUtf8(bytes) : ansi::decodeHonouringMark(bytes);
    QDomDocument document = LoadXmlDocument(TBrisklaneCrypto(cipherKey).DecryptString(text.trimmed()));
    if (document.isNull())
        throw Error("The configuration cannot be read.");
    return document;
}

Edition::Edition(const QDomDocument& document, AppLog& log, UserSettings& settings)
    : m_document(document)
    , m_log(log)
    , m_settings(settings)
{
    for (const auto& [name, value] : settings.settingsFile().entries("Properties"))
        m_properties.append({name, value, {}});
}

void Edition::LoadEditionConfig(const QString& editionCode)
{
    m_config = {.EditionCode = editionCode};
    m_traits = codeTraits(editionCode);
    load(editionCode.toUpper(), {});
    m_settings.setEditionCode(editionCode);

    // Only now: an heir may change the tables and the properties that its ancestors' SQL speaks of.
    for (QString* text :
         {&m_config.RemoteTable, &m_config.RemoteKey, &m_config.FilterPermanent, &m_config.FilterDefault})
        *text = TransformFieldTokens(*text);
    for (QString& table : m_config.JoinedTables)
        table = TransformFieldTokens(table);
    for (TableKey& key : m_config.RowKeys)
        key.table = TransformFieldTokens(key.table);
    m_config.DefaultFields = TransformFieldTokens(m_config.DefaultFields);
    m_config.InsertQuery = TransformFieldTokens(m_config.InsertQuery.isEmpty() ? defaultInsert : m_config.InsertQuery);
    if (m_config.SelectQuery.isEmpty())
        m_config.SelectQuery = defaultSelect;

    m_log.DebugLog("Config.SelectQuery: " + m_config.SelectQuery);
    m_log.DebugLog("Config.InsertQuery: " + m_config.InsertQuery);
    m_log.DebugFile("VEL_CONFIG_insertQuery", m_config.InsertQuery);
}

void Edition::load(const QString& editionCode, QStringList heirs)
{
    m_log.DebugLog("Loading configuration for editioncode: " + editionCode);
    if (heirs.contains(editionCode))
        throw Error("These editions inherit in a circle: " + heirs.join(", "));

    const auto editions = ChildElements(m_document.documentElement().firstChildElement("EDITIONS"), "EDITION");
    const auto found =
        std::ranges::find(editions, editionCode, [](const QDomElement& e) { return GetAttrUpper(e, "CODE", "?"); });
    if (found == editions.end())
        throw Error("There is no edition with the code " + editionCode);

    const QDomElement& edition = *found;
    m_edition = edition;
    if (const QString ancestor = GetAttrUpper(edition, "INHERITS"); !ancestor.isEmpty()) {
        m_log.DebugLog("Inherited configuration.. loading...");
        load(ancestor, heirs << editionCode);
    }
    m_config.EditionName = GetAttrDef(edition, "NAME", "Unknown");
    loadProperties(edition);
    loadTables(edition);
    loadColumns(edition);
    loadFields(edition);
    loadQueries(edition);
}

void Edition::loadProperties(const QDomElement& edition)
{
    for (const QDomElement& element : ChildElements(edition.firstChildElement("PROPERTIES"), "PROPERTY")) {
        const QString name = GetAttrUpper(element, "NAME");
        const bool hasLookup = !element.firstChildElement("LOOKUP").isNull();
        if (ConfigurationProperty* known = names::find(m_properties, &ConfigurationProperty::name, name))
            known->element = element;
        else
            m_properties.append({name, hasLookup ? QString() : GetElementText(element), element});
    }
}

void Edition::loadTables(const QDomElement& edition)
{
    const TAPPConfig defaults;
    if (const QDomElement attributes = edition.firstChildElement("VEL"); !attributes.isNull()) {
        m_config.PrimaryKey = GetAttrDef(attributes, "KEY", defaults.PrimaryKey);
        m_config.PrimaryTable = GetAttrDef(attributes, "NAME", defaults.PrimaryTable);
        m_config.PrimaryDataType = dataTypeOf(attributes);
        m_config.PrimaryFieldSize = int(GetAttrIntRange(attributes, "LENGTH", 0));
    }
    if (const QDomElement items = edition.firstChildElement("REMOTE"); !items.isNull()) {
        m_config.RemoteKey = GetAttrDef(items, "KEY", defaults.RemoteKey);
        m_config.RemoteTable = GetAttrDef(items, "NAME", defaults.RemoteTable);
        m_config.RemoteDataType = dataTypeOf(items);
    }
    if (const QDomElement tables = edition.firstChildElement("TABLES"); !tables.isNull()) {
        m_config.JoinedTables.clear();
        for (const QDomElement& table : ChildElements(tables, "TABLE"))
            m_config.JoinedTables.append(GetElementText(table));
    }
    // The first key stated for a table holds, so an heir's go in front.
    for (const QDomElement& key : ChildElements(edition, "ROWKEY"))
        m_config.RowKeys.insert(m_config.RowKeys.begin(), {GetAttrDef(key, "TABLE"), keyParts(GetElementText(key))});
}

void Edition::loadColumns(const QDomElement& edition)
{
    for (const QDomElement& column : ChildElements(edition, "COLUMN")) {
        const QString type = GetAttrUpper(column, "TYPE");
        if (type == "SKU") {
            m_config.SKUField = GetAttrDef(column, "NAME", "?MISSING?SKU?");
            m_config.SKUCaption = GetAttrDef(column, "CAPTION", "Item Lookup Code");
        } else if (type == "DESCRIPTION") {
            m_config.DescriptionField = GetAttrDef(column, "NAME", "?MISSING?DESC?");
            m_config.DescriptionCaption = GetAttrDef(column, "CAPTION", "Description");
        }
    }
    if (const QDomElement lookups = edition.firstChildElement("LOOKUPS"); !lookups.isNull()) {
        m_lookups.clear();
        for (const QDomElement& lookup : ChildElements(lookups, "LOOKUP"))
            m_lookups.insert(GetAttrUpper(lookup, "FIELD"), GetElementText(lookup));
    }
}

void Edition::loadFields(const QDomElement& edition)
{
    const QDomElement fields = edition.firstChildElement("FIELDS");
    if (fields.isNull())
        return;
    m_hiddenFields.clear();
    m_unfilterableFields.clear();
    QStringList defaults;
    for (QDomElement field = fields.firstChildElement("FIELD"); !field.isNull(); field = field.nextSiblingElement()) {
        const QString name = GetElementText(field);
        if (name.isEmpty())
            continue;
        const bool viewable = GetAttrBool(field, "VIEWABLE", true);
        const bool filterable = GetAttrBool(field, "FILTERABLE", true);
        if (!viewable)
            m_hiddenFields.append(name.toLower());
        if (!filterable)
            m_unfilterableFields.append(name.toLower());
        if (viewable && filterable && GetAttrBool(field, "DEFAULT", true)) {
            const QString caption = GetAttrDef(field, "CAPTION");
            defaults.append(caption.isEmpty() ? name : name + " as " + caption);
        }
    }
    m_config.DefaultFields = defaults.join(',');
}

void Edition::loadQueries(const QDomElement& edition)
{
    for (const QDomElement& filter : ChildElements(edition, "FILTER")) {
        const QString type = GetAttrUpper(filter, "TYPE");
        if (type == "PERMANENT")
            m_config.FilterPermanent = GetElementText(filter);
        else if (type == "DEFAULT")
            m_config.FilterDefault = GetElementText(filter);
    }
    m_config.SelectQuery = GetElementText(edition.firstChildElement("SELECT"), m_config.SelectQuery);
    m_config.InsertQuery = GetElementText(edition.firstChildElement("INSERT"), m_config.InsertQuery);
}

void Edition::SaveConfigurationProperties(const QList<ConfigurationProperty>& properties)
{
    // First, so that the values hold for this run even when they cannot be stored.
    m_properties = properties;
    LoadEditionConfig(QString(m_config.EditionCode));

    SettingsStore::Entries entries;
    for (const ConfigurationProperty& property : properties)
        entries.append({property.name, property.value});
    m_settings.settingsFile().replaceSection("Properties", entries);
}

QList<ConfiguredField> Edition::configuredFields() const
{
    QList<ConfiguredField> fields;
    for (const QDomElement& field : ChildElements(m_edition.firstChildElement("FIELDS"), "FIELD")) {
        if (!field.hasAttribute("TABLE"))
            continue;
        const QString name = GetElementText(field);
        fields.append({.name = name,
                       .table = TransformFieldTokens(GetAttrDef(field, "TABLE")),
                       .displayName = GetAttrDef(field, "NAME", name),
                       .filterType = int(GetAttrIntRange(field, "DATATYPE", 0)),
                       .xtype = integerAttribute(field, "XTYPE"),
                       .length = integerAttribute(field, "LENGTH"),
                       .readOnly = GetAttrBool(field, "READONLY", false)});
    }
    return fields;
}

std::optional<ConfiguredField> Edition::configuredField(const QString& name) const
{
    std::optional<ConfiguredField> last;
    for (const ConfiguredField& field : configuredFields()) {
        if (names::same(field.name, name))
            last = field;
    }
    return last;
}

QString Edition::GetFieldTableFromXML(const QString& fieldName) const
{
    return configuredField(fieldName).value_or(ConfiguredField()).table;
}

QString Edition::FieldNameToCaption(const QString& fieldName, const QString& defaultCaption) const
{
    for (const QDomElement& holder : {m_edition, m_document.documentElement()}) {
        if (const auto caption = getFieldCaptionFromXML(holder.firstChildElement("TITLES"), fieldName))
            return *caption;
    }
    return m_settings.FieldFile().readString("Titles", fieldName,
                                             defaultCaption.isEmpty() ? fieldName : defaultCaption);
}

TNavFieldRecord Edition::LoadNavFieldConfig(NavLevel level, NavType type) const
{
    const bool isDepartment = level == NavLevel::Department;
    const QString typeWord = type == NavType::Web ? "WEB" : "NATIVE";
    const QString nameWord = isDepartment ? "DEPARTMENT" : "CATEGORY";
    const QList<QDomElement> definitions = ChildElements(m_edition, "NAVIGATION");
    if (definitions.isEmpty()) {
        throw Error(QString("A %1 NAVIGATION configuration could not be located for %2 (%3)!")
                        .arg(m_config.EditionCode, typeWord, nameWord));
    }

    for (const QDomElement& element : definitions) {
        if (GetAttrUpper(element, "TYPE") != typeWord || GetAttrUpper(element, "NAME") != nameWord)
            continue;
        const QString name = GetAttrDef(element, "NAME");
        const QString foreignKey = GetAttrDef(element, "FOREIGNKEY", name + "ID");
        const QString inherited = GetAttrDef(element, "INHERITS");
        return {.ReadOnly = GetAttrBool(element, "READONLY", false),
                .SourceTable = TransformFieldTokens(GetAttrDef(element, "TABLE", name)),
                .SourceFieldID = GetAttrDef(element, "KEYFIELD", "ID"),
                .SourceFieldName = GetAttrDef(element, "VALUEFIELD", "Name"),
                .ForeignKey = foreignKey,
                .DepartmentFK = GetAttrDef(element, "DEPTFOREIGNKEY", "DepartmentID"),
                .TableEnabled = GetAttrBool(element, "ENABLED", true),
                .FieldCaption = GetAttrDef(element, "CAPTION", isDepartment ? "Department Name" : "Category Name"),
                .SourceIDDataType = dataTypeOf(element),
                .TableFilter = GetElementText(element.firstChildElement("FILTER")),
                .CommandText = GetElementText(element.firstChildElement("QUERY")),
                .InheritedFieldName = inherited,
                .IsInheritedField = !inherited.isEmpty(),
                .VirtualForeignKey = "Virtual" + foreignKey};
    }
    throw Error(QString("A %1 NAVIGATION configuration exists however a %2 %3 configuration could not be located! "
                        "Please contact Brisklane Support for assistance!")
                    .arg(m_config.EditionCode, typeWord, nameWord));
}

QString Edition::TransformFieldTokens(const QString& text, const QString& fields, const QString& whereSql) const
{
    QString result = FastReplace(text, "%PRIMARY_NAME%", m_config.PrimaryTable);
    result = FastReplace(result, "%PRIMARY_KEY%", m_config.PrimaryKey);
    result = FastReplace(result, "%REMOTE_NAME%", m_config.RemoteTable);
    result = FastReplace(result, "%REMOTE_KEY%", m_config.RemoteKey);
    result = FastReplace(result, "%FIELDS%", fields);
    for (const ConfigurationProperty& property : m_properties)
        result = FastReplace(result, "%ZEV:Property/" + property.name + '%', property.value);

    const QString keyword = "WHERE ";
    QString condition = (whereSql.startsWith(keyword) ? whereSql.sliced(keyword.size()) : whereSql).trimmed();
    if (!condition.isEmpty())
        condition = " AND (" + condition.replace("%", "%%") + ')';
    return FastReplace(result, "%BARE_WHERE_CLAUSE%", condition);
}

QString Edition::itemSelect(const QString& fields, const QString& whereSql) const
{
    if (m_config.SelectQuery.contains("WHERE_CLAUSE%"))
        return formatTemplate(TransformFieldTokens(m_config.SelectQuery, fields, whereSql));
    const QString always =
        m_config.DefaultFields.isEmpty() ? m_config.PrimaryTable + '.' + m_config.PrimaryKey : m_config.DefaultFields;
    return formatTemplate(TransformFieldTokens(m_config.SelectQuery), {always + fields, whereSql});
}

void Edition::defineKeys(DataSet& items) const
{
    const QString& key = m_config.PrimaryKey;
    items.defineField(
        {.name = key, .type = m_config.PrimaryDataType, .size = m_config.PrimaryFieldSize, .readOnly = true});
    items.defineKey({m_config.PrimaryTable, {{key, key}}});
    for (const TableKey& stated : m_config.RowKeys)
        items.defineKey(stated);
    items.defineKey({m_config.RemoteTable, {{m_config.RemoteKey, key}}});
}

} // namespace velmark

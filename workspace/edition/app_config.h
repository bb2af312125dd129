#pragma once

#include "platform/data/dataset.h"

#include <QDomElement>
#include <QStringList>

#include <optional>

namespace velmark {

/// What the selected edition says about the POS product: where its items are, and how to load them.
struct TAPPConfig
{
    QString EditionCode = "RMSSO";
    QString EditionName = "RMS";

    /// The attribute table. These defaults, and those of the POS item table, hold for an edition that does not say.
    QString PrimaryTable = "BriskOrb_VELTable";
    QString PrimaryKey = "ItemID";
    FieldType PrimaryDataType = FieldType::Integer;
    int PrimaryFieldSize = 0;

    /// The POS item table.
    QString RemoteTable = "MISSING";
    QString RemoteKey = "ID";
    FieldType RemoteDataType = FieldType::Integer;

    /// A bare condition.
    QString FilterPermanent;
    /// A whole WHERE clause.
    QString FilterDefault;

    QString DescriptionField;
    QString DescriptionCaption;
    QString SKUField;
    QString SKUCaption;

    QStringList JoinedTables;
    QString SelectQuery;
    QString InsertQuery;
    QString DefaultFields;
    /// How rows are found in the tables whose key is not simply the item's.
    std::vector<TableKey> RowKeys;
};

/// One navigation column: the table that lists its values, and the item column that points there.
struct TNavFieldRecord
{
    bool ReadOnly = false;
    QString SourceTable;
    QString SourceFieldID;
    QString SourceFieldName;
    QString ForeignKey;
    QString DepartmentFK;
    bool TableEnabled = false;
    QString FieldCaption;
    FieldType SourceIDDataType = FieldType::Integer;
    QString TableFilter;
    QString CommandText;
    /// The item column whose value holds while the foreign key is empty.
    QString InheritedFieldName;
    bool IsInheritedField = false;
    QString VirtualForeignKey;

    bool hasTextKey() const { return kindOf(SourceIDDataType) == FieldKind::String; }
};

enum class NavLevel { Department, Category };
enum class NavType { Native, Web };

/// A value that only the site knows, such as its store number.
struct ConfigurationProperty
{
    QString name;
    QString value;
    /// Null for a stored value that the edition does not declare.
    QDomElement element;

    /// The query of the allowed values, with the columns "key" and "value"; empty when any value will do.
    QString lookupQuery() const { return element.firstChildElement("LOOKUP").text().trimmed(); }
};

/// A column that the edition places in a table, whatever the database's catalogue says.
struct ConfiguredField
{
    QString name;
    QString table;
    QString displayName;
    int filterType = 0;
    std::optional<int> xtype;
    std::optional<int> length;
    bool readOnly = false;
};

} // namespace velmark

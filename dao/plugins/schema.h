#pragma once

#include <QStringList>

#include <vector>

/// How the plugins write down the tables that they keep.
namespace velmark {

struct ColumnDefinition
{
    QString name;
    /// The type with its constraints and default, as SQL.
    QString type;
};

struct IndexDefinition
{
    QString name;
    /// The key columns, as SQL.
    QString keys;
    bool unique = false;
};

struct TableDefinition
{
    QString name;
    /// What stands between the parentheses of its CREATE TABLE.
    QString columns;
    /// The columns of a primary key that is added once the table is there.
    QString primaryKey;
    std::vector<IndexDefinition> indexes;
    /// Empty for the user's default schema.
    QString schema;

    TableDefinition named(const QString& newName) const
    {
        TableDefinition table = *this;
        table.name = newName;
        return table;
    }
};

/// The pattern once for each number, which replaces its "%1", between commas.
inline QString numberedColumns(const QString& pattern, int first, int last, int digits = 1)
{
    QStringList columns;
    for (int number = first; number <= last; ++number)
        columns.append(pattern.arg(number, digits, 10, QChar('0')));
    return columns.join(", ");
}

/// The columns of a table that places items in a navigation structure. Only the key's type differs between engines.
inline QString productNavigationColumns(const QString& keyType)
{
    return "productnavigation_id " + keyType + R"( PRIMARY KEY,
        productnavigation_itemid int NOT NULL,
        productnavigation_navid int NOT NULL,
        productnavigation_level int NOT NULL,
        productnavigation_parentnavid int NOT NULL,
        productnavigation_typeid int NOT NULL DEFAULT 0)";
}

} // namespace velmark

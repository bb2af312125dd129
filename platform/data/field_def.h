#pragma once

#include <QString>

namespace velmark {

/// What a field holds. Configuration files store these numbers.
enum class FieldType {
    Unknown = 0, ///< Whatever each cell holds, as for a SQLite expression.
    String = 1,
    SmallInt = 2,
    Integer = 3,
    Word = 4,
    Boolean = 5,
    Float = 6,
    Currency = 7,
    Decimal = 8,
    Date = 9,
    Time = 10,
    DateTime = 11,
    Blob = 15,
    Memo = 16,
    WideString = 24,
    LargeInt = 25,
    Guid = 35,
};

/// The families of field types that are edited, compared and sorted alike.
enum class FieldKind { String, Integer, Boolean, Float, Date, Binary };

FieldKind kindOf(FieldType type);

/// Describes a result column, or what a caller knows better about it.
struct FieldDef
{
    QString name;
    FieldType type = FieldType::Unknown;
    /// The most characters that a String or WideString takes; 0 for no limit.
    int size = 0;
    /// Where the values are stored, unquoted. Empty for an expression, or when the driver does not tell.
    QString table;
    /// The name in that table; empty means `name`.
    QString column;
    /// The database numbers new rows in this column.
    bool generated = false;
    bool readOnly = false;
};

} // namespace velmark

#include "platform/data/field_def.h"

namespace velmark {

FieldKind kindOf(FieldType type)
{
    switch (type) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::Word:
    case FieldType::LargeInt:
        return FieldKind::Integer;
    case FieldType::Boolean:
        return FieldKind::Boolean;
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::Decimal:
        return FieldKind::Float;
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime:
        return FieldKind::Date;
    case FieldType::Blob:
        return FieldKind::Binary;
    default:
        return FieldKind::String;
    }
}

} // namespace velmark

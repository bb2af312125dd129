#include "workspace/filter/rms_field.h"

namespace velmark {

using enum TRMSFieldType;

namespace {

TRMSFieldType typeOfCode(int xType)
{
    switch (xType) {
    case 56:  // int
    case 59:  // real
    case 60:  // money
    case 62:  // float
    case 106: // decimal
    case 127: // bigint
        return RMSftFloat;
    case 61: // datetime
        return RMSftDate;
    case 104: // bit
        return RMSftBoolean;
    default:
        return RMSftString;
    }
}

} // namespace

TRMSField BuildRMSField(const QString& fieldName, const QString& tableName, int xType,
                        const FieldCaptionProc& fieldNameToCaption)
{
    return {fieldName, fieldNameToCaption(fieldName, {}), tableName, typeOfCode(xType)};
}

TRMSFieldType rmsFieldTypeFromOrdinal(int ordinal)
{
    return ordinal >= 0 && ordinal <= int(RMSftCurrency) ? TRMSFieldType(ordinal) : RMSftString;
}

} // namespace velmark

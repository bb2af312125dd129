#pragma once

#include <QString>

#include <functional>

namespace velmark {

/// How a column is filtered and imported. The edition configuration stores these numbers.
enum class TRMSFieldType {
    RMSftString = 0,
    RMSftInteger = 1,
    RMSftBoolean = 2,
    RMSftFloat = 3,
    RMSftDate = 4,
    RMSftLookup = 5, ///< An ID that is chosen from a list of names.
    RMSftCurrency = 6,
};

/// A column that can be filtered by or imported into.
struct TRMSField
{
    QString FieldName;
    QString DisplayName;
    QString SourceTable;
    TRMSFieldType FieldType = TRMSFieldType::RMSftString;
};

/// The query, with the columns "ID" and "Name", of the list that a column is chosen from; empty when it has none.
using TFilterLookupProc = std::function<QString(const QString& fieldName)>;
/// The caption of a column; an empty default stands for its name.
using FieldCaptionProc = std::function<QString(const QString& fieldName, const QString& defaultCaption)>;

/// Describes a row of a column listing, whose `xType` is a type code in SQL Server's numbering.
TRMSField BuildRMSField(const QString& fieldName, const QString& tableName, int xType,
                        const FieldCaptionProc& fieldNameToCaption);

/// The type that the configuration means by this number; an unknown one is text.
TRMSFieldType rmsFieldTypeFromOrdinal(int ordinal);

} // namespace velmark

#pragma once

#include "workspace/filter/rms_field.h"

#include <QStringList>

namespace velmark {

class Connection;
class DataSet;
class TBriskSyncDAOBase;

/// What the filter dialog needs of the program around it.
struct FilterContext
{
    Connection& connection;
    const TBriskSyncDAOBase& FilterDAO;
    FieldCaptionProc FieldNameToCaption;
    /// The table that the configuration names for a column; empty when it names none.
    std::function<QString(const QString& fieldName)> GetFieldTableFromXML;
    std::function<void(const QString& line)> DebugLog;
    /// When not set, defaultFilterLookup() answers.
    TFilterLookupProc FilterLookupProc;
    bool UseStringDataTypeForUnicode = false;

    QString lookupQuery(const QString& fieldName) const;
};

/// The columns of the RMS item table.
QList<TRMSField> DefaultItemFields();
/// The lists of the RMS category, department and supplier columns; empty for any other.
QString defaultFilterLookup(const QString& fieldName, const TBriskSyncDAOBase& dao);
/// A caption made from the name of an ID column.
QString lookupCaption(const QString& fieldName);

/// The columns of an open column listing that can be filtered by. `hiddenFields` are in lower case.
QList<TRMSField> filterableFields(const DataSet& listing, const QString& tableName, const QStringList& hiddenFields,
                                  const FilterContext& context);

} // namespace velmark

#pragma once

#include "platform/data/field_def.h"

#include <QList>

namespace velmark {

class AppContext;

/// An item column that a spreadsheet column can be mapped to.
struct ImportField
{
    QString DisplayName;
    FieldDef def;
    /// Items are found by this column.
    bool isLookupCode = false;
    /// Rows of its table are found by this column, so it is never written.
    bool isKey = false;
};

/// The item columns as the database has them now.
struct ImportFields
{
    /// By display name, of which no two are the same. The look-up code is the only key that can be among them.
    QList<ImportField> offered;
    FieldDef description;

    static ImportFields read(AppContext& context);
};

} // namespace velmark

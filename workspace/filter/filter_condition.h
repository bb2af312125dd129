#pragma once

#include "workspace/filter/rms_field.h"

#include <QDate>
#include <QVariant>

#include <optional>
#include <variant>

namespace velmark {

class TBriskSyncDAOBase;

/// Statement files store these numbers.
enum class FilterOperator {
    Equal,
    NotEqual,
    Greater,
    Less,
    GreaterOrEqual,
    LessOrEqual,
    Like,
    Contains,
    DoesNotContain,
    StartsWith,
    EndsWith,
    IsNull,
    NotNull,
};

/// In the order of the enumeration.
QStringList FilterOperatorCaptions();
bool operatorTakesValue(FilterOperator op);
/// Whether the user may choose the operator for such a field. A lookup is negated by a check box instead.
bool operatorSuits(FilterOperator op, TRMSFieldType type);
/// What the user is told of an operator that does not suit.
QString operatorRefusal(FilterOperator op);

QString BooleanCaption(bool value);
/// The number as SQL spells it; nothing unless the whole text is a number of the field's kind.
std::optional<QString> canonicalNumber(const QString& text, TRMSFieldType type);

/// Whole days, the last one included.
struct DateRange
{
    QDate start;
    QDate end;
};

struct LookupChoice
{
    QVariant key;
    QString name;
};

/// What the user asked of one field.
struct FilterCriterion
{
    /// Nothing for the NULL operators; a text is read as a number when the field holds numbers.
    using Value = std::variant<std::monostate, QString, bool, DateRange, LookupChoice>;

    TRMSField field;
    FilterOperator op = FilterOperator::Equal;
    Value value;
};

struct FilterCondition
{
    /// The operator and the value as the user reads them.
    QString displayText;
    QString sql;
    /// What fills the value editor again.
    std::optional<QString> rawValue;
};

/// Throws an Error, fit to show, for a missing value, a text that is no number and a pattern on a number.
FilterCondition buildCondition(const FilterCriterion& criterion, const TBriskSyncDAOBase& dao, bool specifyTable);

} // namespace velmark

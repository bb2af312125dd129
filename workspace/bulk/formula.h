#pragma once

#include "platform/data/field_def.h"

#include <QVariant>

namespace velmark {

enum class FormulaOperator { Add, Subtract, Divide, Multiply };

/// A value as a number to calculate with; NULL and an empty text are 0. Throws unless all of it is a number.
long double formulaOperand(const QVariant& value);

/// The result for a column of this kind: a whole number (a half goes to the even neighbour) or a real one.
/// Throws for a division by zero and for a result that no such column could hold.
QVariant formulaResult(long double base, FormulaOperator operation, long double operand, FieldKind kind);

} // namespace velmark

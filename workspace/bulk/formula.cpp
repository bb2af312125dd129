#include "workspace/bulk/formula.h"

#include "platform/data/values.h"
#include "platform/system/error.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace velmark {

namespace {

/// Widens by way of the decimal digits, so that 100.1 - 100 gives 0.1 and not 0.0999999999999943.
long double widened(double number)
{
    char digits[32];
    long double wide = number;
    std::from_chars(digits, std::to_chars(std::begin(digits), std::end(digits), number).ptr, wide);
    return wide;
}

long double calculate(long double base, FormulaOperator operation, long double operand)
{
    switch (operation) {
    case FormulaOperator::Add:
        return base + operand;
    case FormulaOperator::Subtract:
        return base - operand;
    case FormulaOperator::Multiply:
        return base * operand;
    case FormulaOperator::Divide:
        break;
    }
    if (operand == 0)
        throw Error("The formula divides by zero.");
    return base / operand;
}

} // namespace

long double formulaOperand(const QVariant& value)
{
    if (value.typeId() == QMetaType::Double && std::isfinite(value.toDouble()))
        return widened(value.toDouble());
    const QString text = values::text(value).trimmed();
    if (text.isEmpty())
        return 0;
    if (const auto whole = values::parseInteger(text))
        return *whole;
    if (const auto number = values::parseNumber(text))
        return widened(*number);
    throw Error(QString("The formula cannot use '%1': it is not a number.").arg(text));
}

QVariant formulaResult(long double base, FormulaOperator operation, long double operand, FieldKind kind)
{
    const long double result = calculate(base, operation, operand);
    if (kind == FieldKind::Integer) {
        // Narrowing drops the error in the last bits, which must not decide on which side of a half the result is.
        const long double whole = std::abs(result) < 0x1p52 ? std::nearbyint(double(result)) : std::nearbyint(result);
        if (std::abs(whole) < 0x1p63)
            return qint64(whole);
    } else if (std::abs(result) <= std::numeric_limits<double>::max()) {
        return result == 0 ? 0.0 : double(result); // Never "-0".
    }
    throw Error("The formula's result is too large for the column.");
}

} // namespace velmark

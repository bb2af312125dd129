#include "workspace/bulk/formula.h"

#include "platform/data/values.h"
#include "platform/system/error.h"
#include "tests/support/printing.h"

namespace velmark::test {
namespace {

using enum FormulaOperator;

struct Case
{
    QVariant base;
    FormulaOperator operation;
    QVariant operand;
    FieldKind kind;
    QVariant result = {};

    QVariant calculate() const { return formulaResult(formulaOperand(base), operation, formulaOperand(operand), kind); }
};

TEST(Formula, GivesWhatAPersonWouldWorkOut)
{
    const Case cases[] = {
        {5, Divide, 2, FieldKind::Integer, 2LL},
        {7, Divide, 2, FieldKind::Integer, 4LL},
        {-5, Divide, 2, FieldKind::Integer, -2LL},
        {45, Multiply, 0.7, FieldKind::Integer, 32LL},
        {25, Multiply, 0.1, FieldKind::Integer, 2LL},
        {100.1, Subtract, 100, FieldKind::Float, 0.1},
        {"49.99", Multiply, 1.1, FieldKind::Float, 54.989},
        {QVariant(), Add, 2.5, FieldKind::Float, 2.5},
        {3, Subtract, " ", FieldKind::Float, 3.0},
    };
    for (const Case& each : cases)
        EXPECT_TRUE(values::identical(each.calculate(), each.result))
            << values::text(each.base) << " gave " << each.calculate().toString();
}

TEST(Formula, RefusesWhatHasNoResult)
{
    const Case cases[] = {
        {1, Divide, QVariant(), FieldKind::Float},    {"1,5", Add, 1, FieldKind::Float},
        {1, Add, "12 pcs", FieldKind::Integer},       {1e300, Multiply, 1e300, FieldKind::Float},
        {1LL << 62, Multiply, 2, FieldKind::Integer},
    };
    for (const Case& each : cases)
        EXPECT_THROW(each.calculate(), Error) << values::text(each.base);
}

} // namespace
} // namespace velmark::test

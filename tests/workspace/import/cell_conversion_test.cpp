#include "workspace/import/cell_conversion.h"

#include "platform/data/values.h"
#include "platform/system/error.h"
#include "tests/support/printing.h"

namespace velmark::test {
namespace {

TEST(CellConversion, WritesOnlyWhatDiffersAndRefusesWhatDoesNotFit)
{
    using enum FieldType;
    struct Case
    {
        FieldType type;
        QVariant current;
        QString cell;
        QString outcome;
    };
    const QDateTime afternoon(QDate(2024, 5, 1), QTime(14, 30), Qt::UTC);
    const Case cases[] = {
        {String, "acme", "Acme", "Acme"},
        {String, {}, "Acme Ltd", "Acme "},
        {String, "Acme ", "Acme Ltd", "kept"},
        {String, {}, "Acme😀", "Acme"},
        {String, {}, "", "kept"},
        {Memo, {}, "Acme Ltd", "Acme Ltd"},
        {Boolean, true, "1", "False"},
        {Boolean, {}, "", "kept"},
        {Float, 9.9995, "10.0", "kept"},
        {Float, 9.998, "10", "10"},
        {Float, 9.99, "", "refused"},
        {Float, 9.99, "9,50", "refused"},
        {Decimal, "12.50", "12.5", "kept"},
        {Integer, qint64(3), "3.5", "refused"},
        {LargeInt, qint64(9007199254740992), "9007199254740993", "9007199254740993"},
        {Date, afternoon, "2024-05-01 14:30:00", "kept"},
        {Date, afternoon, "45413", "refused"},
        {Blob, {}, "anvil.jpg", "refused"},
    };
    for (const Case& c : cases) {
        QString outcome = "refused";
        try {
            const auto value = importedValue(c.cell, {"Column", c.type, 5}, c.current);
            outcome = value ? values::text(*value) : "kept";
        } catch (const Error&) {
        }
        EXPECT_EQ(outcome, c.outcome) << c.cell << " over " << values::text(c.current);
    }
}

} // namespace
} // namespace velmark::test

#include "workspace/import/cell_conversion.h"

#include "platform/data/values.h"
#include "platform/system/error.h"
#include "tests/support/printing.h"
#include "workspace/import/workbook/sheet_builder.h"
#include "workspace/import/workbook/workbook.h"

#include <cmath>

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

/// What a conversion gave, down to the last bit of a number and to an empty text as against none.
QString outcomeOf(const std::function<std::optional<QVariant>()>& conversion)
{
    try {
        const std::optional<QVariant> value = conversion();
        if (!value)
            return "kept";
        const QString shown =
            value->typeId() == QMetaType::Double
                ? QString::number(value->toDouble(), 'g', 17) + (std::signbit(value->toDouble()) ? " signed" : "")
                : values::text(*value)
                      + (value->typeId() == QMetaType::QString && value->toString().isNull() ? " null" : "");
        return QString(value->typeName()) + ' ' + shown;
    } catch (const Error& failure) {
        return "refused: " + failure.message();
    }
}

TEST(CellConversion, TakesACellsOwnValueAsItsTextWouldGiveIt)
{
    workbook::SheetBuilder builder(workbook::defaultMemoryLimit);
    builder.defineStyle(0);
    builder.defineFormat(164, u"000000");
    builder.defineStyle(164);
    builder.defineFormat(165, u"yyyy-mm-dd hh:mm");
    builder.defineStyle(165);
    enum Style { General, ZeroFilled, Moment };
    int row = 0;
    const auto at = [&](Style style = General) { return workbook::SheetBuilder::Place{.row = row++, .style = style}; };
    for (const char16_t* text :
         {u"Acme", u"  Acme Ltd ", u" \t ", u"TRUE", u" true", u"False", u"12", u" -3.5", u"007", u"1e3", u"9,50",
          u"9007199254740993", u"70000", u"2024-05-01", u"2024-05-01 14:30:00", u"2024-02-30", u"Acme😀x", u"0"})
        builder.addText(at(), QStringView(text));
    for (const double number : {0.0, -0.0, 1.0, -12.0, 12.25, 0.1 + 0.2, 9.9995, 1e-7, 1e-19, 1e-21, 1e17, 1e19, 1e21,
                                0x1p53, 0x1p53 + 2, 123456789.123456789, 70000.0, 45413.0})
        builder.addNumber(at(), number);
    builder.addNumber(at(ZeroFilled), 42);
    for (const double serial : {45413.0, 45413.6041666667, 0.5, -700000.0})
        builder.addNumber(at(Moment), serial);
    for (const QDate date : {QDate(9999, 12, 31), QDate(10000, 1, 1), QDate(1, 1, 1), QDate(-5, 1, 1)})
        builder.addDate(at(), QDateTime(date, QTime(23, 59, 59), Qt::UTC));
    builder.addBoolean(at(), true);
    builder.addBoolean(at(), false);
    builder.addError(at(), u"#N/A");
    const workbook::Sheet sheet = builder.finish();

    using enum FieldType;
    const QDateTime day(QDate(2024, 5, 1), QTime(0, 0), Qt::UTC);
    const QVariant others[] = {{}, "Acme", "12", qint64(12), 12.25, 9.9995, true, day};
    std::vector<const workbook::Cell*> cells{nullptr};
    for (const workbook::Cell& cell : sheet.cells())
        cells.push_back(&cell);
    for (const FieldType type : {Unknown, String, WideString, Memo, Guid, Boolean, SmallInt, Integer, Word, LargeInt,
                                 Float, Currency, Decimal, Date, Time, DateTime, Blob}) {
        const FieldDef field{"Column", type, 5};
        for (const workbook::Cell* cell : cells) {
            const QString text = cell ? sheet.text(*cell).trimmed() : QString();
            // A current value that the cell gives, so that it is kept, and others.
            std::vector<QVariant> currents(std::begin(others), std::end(others));
            try {
                if (const auto own = importedValue(text, field, {}))
                    currents.push_back(*own);
            } catch (const Error&) {
            }
            for (const QVariant& current : currents) {
                EXPECT_EQ(outcomeOf([&] { return importedValue(sheet, cell, field, current); }),
                          outcomeOf([&] { return importedValue(text, field, current); }))
                    << "cell " << text << " of row " << (cell ? cell->row : -1) << " into type " << int(type)
                    << " over " << values::text(current);
            }
        }
    }
}

} // namespace
} // namespace velmark::test

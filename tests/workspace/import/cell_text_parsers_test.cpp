#include "workspace/import/workbook/cell_text_parsers.h"

#include "platform/system/error.h"
#include "tests/support/printing.h"
#include "workspace/import/workbook/sheet.h"

#include <bit>
#include <functional>

namespace velmark::test {
namespace {

using namespace workbook;

/// What a parser gave for a text as the scanner has it and as the general reader has it, which must be the same;
/// "refused" when it threw.
template <typename Parse>
QString parsedBoth(const char* text, Parse parse)
{
    const auto outcome = [&](auto kind) -> QString {
        try {
            return parse(kind);
        } catch (const Error&) {
            return "refused";
        }
    };
    const QString wide = QString::fromLatin1(text);
    const QString scanned = outcome(QByteArrayView(text));
    const QString parsed = outcome(QStringView(wide));
    EXPECT_EQ(scanned, parsed) << text;
    return parsed;
}

TEST(CellTextParsers, AReferenceGivesItsColumnAndRowFromZero)
{
    const std::pair<const char*, QString> cases[] = {
        {"A1", "0,0"},
        {"B3", "1,2"},
        {"Z9", "25,8"},
        {"AA10", "26,9"},
        {"AB12", "27,11"},
        {"XFD1048576", "16383,1048575"},
        {"A01", "0,0"},
        // Beyond the sheet, which the builder refuses.
        {"XFE1", "16384,0"},
        {"A0", "0,-1"},
        {"1", "-1,0"},
        {"A1073741824", "0,1073741823"},
        // No row, or no row's number after the letters.
        {"A1073741825", "refused"},
        {"A", "refused"},
        {"", "refused"},
        {"a1", "refused"},
        {"AAAA1", "refused"},
        {"A1B", "refused"},
        {"A-1", "refused"},
    };
    for (const auto& [reference, expected] : cases) {
        const QString parsed = parsedBoth(reference, [](auto text) {
            SheetBuilder::Place place{.row = 7, .column = 7};
            parseReference(text, place);
            return QString("%1,%2").arg(place.column).arg(place.row);
        });
        EXPECT_EQ(parsed, expected) << reference;
    }
}

TEST(CellTextParsers, IndicesAndStylesAreNumbersAsToIntReadsThem)
{
    // With the index, or "refused", and the style.
    const std::tuple<const char*, QString, int> cases[] = {
        {"0", "0", 0},
        {"7", "7", 7},
        {"007", "7", 7},
        {"123456789", "123456789", 123456789},
        {"1073741824", "1073741824", 1073741824},
        {"1073741825", "refused", 1073741825},
        {"2147483648", "refused", 0},
        {"0000000001", "1", 1},
        {"+5", "5", 5},
        {"-1", "refused", -1},
        {"", "refused", 0},
        {"x", "refused", 0},
        {"1.5", "refused", 0},
        {"1e3", "refused", 0},
    };
    for (const auto& [text, index, style] : cases) {
        EXPECT_EQ(parsedBoth(text, [](auto digits) { return QString::number(parseIndex(digits)); }), index) << text;
        EXPECT_EQ(parsedBoth(text, [](auto digits) { return QString::number(parseStyle(digits)); }),
                  QString::number(style))
            << text;
    }
}

TEST(CellTextParsers, NumbersAreReadToTheBitAsToDoubleReadsThem)
{
    // With whether the quick way reads it, as it must the forms that spreadsheet programs write.
    const std::pair<const char*, bool> cases[] = {
        {"42", true},
        {"-19.99", true},
        {"1.", true},
        {".5", true},
        {"-.5", true},
        {"-0", true},
        {"0.1", true},
        {"4006381333931", true},
        {"123456789012345", true},
        {"1234567890.12345", true},
        {"1234567890123456789", true},
        // Sixteen digits, more than a double holds exactly, so that their quotient by a power of ten would be rounded
        // twice.
        {"97998.17706322331", true},
        {"0.1000000000000001", true},
        {"1E+05", true},
        {"2e-3", true},
        {"-1.5E308", true},
        {"4.9e-324", true},
        // Too long for the quick way.
        {"0.1000000000000000055511151231257827021181583404541015625", false},
        {"123456789012345678901234567890123456789012", false},
        // Other forms, which Qt reads or refuses.
        {"+3", false},
        {" 7 ", false},
        {"1e400", false},
        {"1e-400", false},
        {"inf", false},
        {"1.5e", false},
        {"-", false},
        {".", false},
        {"", false},
        {"12abc", false},
        {"0x10", false},
        {"1,5", false},
    };
    const auto bits = [](double number) { return QString::number(std::bit_cast<quint64>(number), 16); };
    for (const auto& [text, quick] : cases) {
        bool ok = false;
        const double expected = QString::fromLatin1(text).toDouble(&ok);
        EXPECT_EQ(parsedBoth(text, [&](auto number) { return bits(parseNumber(number)); }),
                  ok ? bits(expected) : "refused")
            << text;
        EXPECT_EQ(parsedBoth(text,
                             [&](auto number) {
                                 const std::optional<double> plain = plainNumber(number);
                                 return plain ? bits(*plain) : "none";
                             }),
                  quick ? bits(expected) : "none")
            << text;
    }
}

TEST(CellTextParsers, ADateIsReadAsItReadsOnTheClock)
{
    const QDate epoch = dateEpoch().date();
    const std::pair<const char*, QDateTime> cases[] = {
        {"2024-03-31T02:30:15", {QDate(2024, 3, 31), QTime(2, 30, 15), Qt::UTC}},
        {"2024-03-31", {QDate(2024, 3, 31), QTime(0, 0), Qt::UTC}},
        {"18:45:00", {epoch, QTime(18, 45), Qt::UTC}},
        {"18:45", {epoch, QTime(18, 45), Qt::UTC}},
        {"2024-03-31T02:30:15Z", {QDate(2024, 3, 31), QTime(2, 30, 15), Qt::UTC}},
        {"2024-03-31T02:30:15.250+02:00", {QDate(2024, 3, 31), QTime(2, 30, 15), Qt::UTC}},
        {"2024-02-30", {}},
        {"2024-3-31", {}},
        {"24:00:01", {}},
        {"yesterday", {}},
    };
    for (const auto& [text, expected] : cases) {
        QDateTime parsed;
        try {
            parsed = parseDate(QString::fromLatin1(text));
        } catch (const Error&) {
        }
        EXPECT_EQ(parsed, expected) << text;
        EXPECT_EQ(parsed.timeSpec(), expected.timeSpec()) << text;
    }
}

} // namespace
} // namespace velmark::test

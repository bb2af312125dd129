#include "platform/data/values.h"

#include "tests/support/printing.h"

#include <QLocale>

namespace velmark::test {

namespace {

QLocale plainLocale()
{
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return c;
}

TEST(Values, NumbersAreReadAsQtReadsThem)
{
    const char* const texts[] = {
        "0",
        "-0",
        "7",
        "-12",
        "007",
        "1.5",
        "-12.50",
        "0.1",
        "0.3",
        "5.",
        ".5",
        "-.5",
        "1e3",
        "+4",
        " 42 ",
        "1,5",
        "1 000",
        "12abc",
        "-",
        "",
        "0.30000000000000004",
        "123456789012345678",
        "-123456789012345678",
        "1234567890123456789",
        "9223372036854775807",
        "9223372036854775808",
        "9007199254740993",
        "٣",
    };
    for (const char* text : texts) {
        bool whole = false;
        const qint64 integer = plainLocale().toLongLong(QString(text).trimmed(), &whole);
        EXPECT_EQ(values::parseInteger(QString(text)), whole ? std::optional(integer) : std::nullopt) << text;

        bool isNumber = false;
        const double number = plainLocale().toDouble(QString(text).trimmed(), &isNumber);
        const std::optional<double> read = values::parseNumber(QString(text));
        EXPECT_EQ(read, isNumber ? std::optional(number) : std::nullopt) << text;
        if (read && isNumber) {
            EXPECT_EQ(std::signbit(*read), std::signbit(number)) << text;
        }
    }
}

TEST(Values, DatesAndTimesAreWrittenAndReadAsQtDoes)
{
    const QDate dates[] = {{2024, 2, 29}, {1, 1, 1}, {9999, 12, 31}, {10000, 1, 1}, {-44, 3, 15}, {}};
    for (const QDate date : dates)
        EXPECT_EQ(values::isoDate(date), date.toString(Qt::ISODate)) << date.toJulianDay();
    const QTime times[] = {{0, 0}, {23, 59, 59, 999}, {9, 5, 7, 30}, {}};
    for (const QTime time : times) {
        EXPECT_EQ(values::isoTime(time), time.toString(Qt::ISODate));
        EXPECT_EQ(values::isoTime(time, true), time.toString(Qt::ISODateWithMs));
    }

    const std::pair<QString, QDateTime> texts[] = {
        {"2024-02-29", {{2024, 2, 29}, {0, 0}, Qt::UTC}},
        {" 2024-02-29 ", {{2024, 2, 29}, {0, 0}, Qt::UTC}},
        {"0001-01-01", {{1, 1, 1}, {0, 0}, Qt::UTC}},
        {"2024/02/29", {{2024, 2, 29}, {0, 0}, Qt::UTC}},
        {"2024-02-29 10:30", {{2024, 2, 29}, {10, 30}, Qt::UTC}},
        {"2023-02-29", {}},
        {"0000-01-01", {}},
        {"2024-13-01", {}},
        {"2024-1-011", {}},
    };
    for (const auto& [text, moment] : texts)
        EXPECT_EQ(values::parseDateTime(text), moment.isValid() ? std::optional(moment) : std::nullopt) << text;
}

} // namespace

} // namespace velmark::test

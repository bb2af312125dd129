#include "workspace/import/workbook/cell_text_parsers.h"

#include "workspace/import/workbook/failures.h"
#include "workspace/import/workbook/sheet.h"

#include <array>
#include <charconv>

namespace velmark::workbook {

namespace {

/// The value of a string of decimal digits alone that is short enough not to overflow, as toInt() would read it.
template <CellText Text>
std::optional<int> plainDigits(Text text)
{
    constexpr int mostDigits = 9;
    if (text.isEmpty() || text.size() > mostDigits)
        return std::nullopt;
    int value = 0;
    for (const auto digit : text) {
        const char16_t c = code(digit);
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c - u'0');
    }
    return value;
}

} // namespace

template <CellText Text>
int parseIndex(Text digits)
{
    // Far beyond any sheet, yet safe to count on from.
    constexpr int largestIndex = 1 << 30;
    if (const std::optional<int> plain = plainDigits(digits); plain && *plain <= largestIndex)
        return *plain;
    bool ok = false;
    const int index = wide(digits).toInt(&ok);
    if (!ok || index < 0 || index > largestIndex)
        throw damaged();
    return index;
}

template <CellText Text>
int parseStyle(Text digits)
{
    if (digits.isEmpty()) // As most cells have it.
        return 0;
    const std::optional<int> plain = plainDigits(digits);
    return plain ? *plain : wide(digits).toInt();
}

template <CellText Text>
void parseReference(Text reference, SheetBuilder::Place& place)
{
    constexpr int mostLetters = 3;
    int letters = 0;
    int column = 0;
    for (; letters < std::min<qsizetype>(reference.size(), mostLetters); ++letters) {
        const char16_t letter = code(reference[letters]);
        if (letter < 'A' || letter > 'Z')
            break;
        column = column * 26 + (letter - 'A' + 1);
    }
    place.column = column - 1;
    place.row = parseIndex(reference.sliced(letters)) - 1;
}

template <CellText Text>
std::optional<double> plainNumber(Text text)
{
    constexpr qsizetype longest = 40;
    if (text.size() > longest)
        return std::nullopt;
    std::array<char, longest> bytes{};
    qsizetype at = 0;
    const auto take = [&](auto accepts) {
        const qsizetype start = at;
        while (at < text.size() && accepts(code(text[at])))
            bytes[at] = char(code(text[at])), ++at;
        return at - start;
    };
    const auto isDigit = [](char16_t c) { return c >= '0' && c <= '9'; };
    const auto is = [](char16_t wanted) { return [wanted](char16_t c) { return c == wanted; }; };
    const auto once = [&](auto accepts) { return at < text.size() && accepts(code(text[at])) && take(accepts); };
    const bool isNegative = once(is('-'));
    const qsizetype whole = take(isDigit);
    const qsizetype fraction = once(is('.')) ? take(isDigit) : 0;
    if (whole + fraction == 0)
        return std::nullopt;
    const bool hasExponent = once([](char16_t c) { return c == 'e' || c == 'E'; });
    if (hasExponent) {
        once([](char16_t c) { return c == '+' || c == '-'; });
        if (take(isDigit) == 0)
            return std::nullopt;
    }
    // Up to 15 digits make a whole number that a double holds exactly, as it does the powers of ten up to 1e22. Their
    // quotient is then rounded once, to what from_chars() gives, in a fraction of its time.
    constexpr qsizetype exactDigits = 15;
    static constexpr std::array<double, exactDigits + 1> powersOfTen = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    if (!hasExponent && at == text.size() && whole + fraction <= exactDigits) {
        quint64 digits = 0;
        for (qsizetype index = isNegative; index < at; ++index) {
            if (bytes[index] != '.')
                digits = digits * 10 + quint64(bytes[index] - '0');
        }
        const double number = fraction == 0 ? double(digits) : double(digits) / powersOfTen[fraction];
        return isNegative ? -number : number;
    }
    double number = 0;
    const auto [end, error] = std::from_chars(bytes.data(), bytes.data() + at, number);
    if (at != text.size() || error != std::errc() || end != bytes.data() + at)
        return std::nullopt;
    return number;
}

template <CellText Text>
double parseNumber(Text text)
{
    if (const std::optional<double> plain = plainNumber(text))
        return *plain;
    bool ok = false;
    const double number = wide(text).toDouble(&ok);
    if (!ok)
        throw damaged();
    return number;
}

QDateTime parseDate(QStringView text)
{
    constexpr int dateLength = 10;
    const bool hasDate = text.size() >= dateLength && text[4] == '-';
    const QDate date = hasDate ? QDate::fromString(text.first(dateLength), Qt::ISODate) : dateEpoch().date();
    const QStringView clock = (hasDate ? text.mid(dateLength + 1) : text).left(8);
    const QTime time = clock.isEmpty() ? QTime(0, 0) : QTime::fromString(clock, Qt::ISODate);
    if (!date.isValid() || !time.isValid())
        throw damaged();
    return {date, time, Qt::UTC};
}

// For the scanner's texts and the general reader's.
template int parseIndex(QByteArrayView);
template int parseIndex(QStringView);
template int parseStyle(QByteArrayView);
template int parseStyle(QStringView);
template void parseReference(QByteArrayView, SheetBuilder::Place&);
template void parseReference(QStringView, SheetBuilder::Place&);
template std::optional<double> plainNumber(QByteArrayView);
template std::optional<double> plainNumber(QStringView);
template double parseNumber(QByteArrayView);
template double parseNumber(QStringView);

} // namespace velmark::workbook

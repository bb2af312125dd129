#include "workspace/import/workbook/number_format.h"

#include <QRegularExpression>

namespace velmark::workbook {

namespace {

constexpr int longestCode = 255;
constexpr int mostDigits = 30;

} // namespace

NumberFormat NumberFormat::builtIn(int id)
{
    const auto within = [id](int first, int last) { return id >= first && id <= last; };
    if (within(18, 21) || within(32, 33) || id == 45 || id == 47)
        return {Kind::TimeOfDay};
    // From 27 on they are the East Asian and Thai ones.
    if (within(14, 22) || within(27, 36) || within(50, 58) || within(71, 78) || id == 81)
        return {Kind::Date};
    return {};
}

NumberFormat NumberFormat::parse(QStringView code)
{
    static const QRegularExpression elapsedTime(R"(\[(h+|m+|s+)\])");
    // Quoted and escaped literals, padding, colours, conditions and locales.
    static const QRegularExpression decoration(R"("[^"]*"|[\\_*].|\[[^\]]*\])");

    QString symbols = code.left(longestCode).toString().toLower();
    if (symbols.contains(elapsedTime))
        return {};
    if (symbols.size() <= mostDigits && symbols.count('0') == symbols.size())
        return {Kind::Number, quint8(symbols.size())};

    symbols = symbols.remove(decoration).section(';', 0, 0);
    if (symbols.contains('d') || symbols.contains('y'))
        return {Kind::Date};
    if (symbols.contains('h') || symbols.contains('s'))
        return {Kind::TimeOfDay};
    return {symbols.contains('m') ? Kind::Date : Kind::Number};
}

} // namespace velmark::workbook

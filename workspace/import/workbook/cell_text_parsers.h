#pragma once

#include "workspace/import/workbook/sheet_builder.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QStringView>

#include <algorithm>
#include <concepts>
#include <optional>
#include <string_view>

// What the XML of a worksheet says in text: the numbers of rows, styles and shared texts, cell references, numbers and
// dates. Each parser takes a text as either reader has it, the scanner's ASCII bytes or the general reader's UTF-16,
// and reads both alike: in a quick way the forms that spreadsheet programs write, and the others as Qt reads them.

namespace velmark::workbook {

template <typename Text>
concept CellText = std::same_as<Text, QByteArrayView> || std::same_as<Text, QStringView>;

/// The code of a character of either kind of text.
inline char16_t code(QChar character)
{
    return character.unicode();
}

inline char16_t code(char byte)
{
    return quint8(byte);
}

/// The slow paths leave the reading of a text to Qt.
inline QString wide(QByteArrayView ascii)
{
    return QString::fromLatin1(ascii);
}

inline QStringView wide(QStringView text)
{
    return text;
}

template <CellText Text>
bool equals(Text text, std::string_view ascii)
{
    return text.size() == qsizetype(ascii.size())
           && std::equal(ascii.begin(), ascii.end(), text.begin(),
                         [](char a, auto b) { return char16_t(a) == code(b); });
}

/// The number of a row or a shared text, which toInt() reads, up to far beyond any sheet; throws when it is none.
template <CellText Text>
int parseIndex(Text digits);

/// The number of a style: 0 when there is none, and when toInt() does not read it.
template <CellText Text>
int parseStyle(Text digits);

/// A reference such as "AB12" into the place's column and row, counted from 0. Up to three capital letters are its
/// column, and the rest must be a row's number.
template <CellText Text>
void parseReference(Text reference, SheetBuilder::Place& place);

/// A number as "-12.5E-3" writes it, in the ASCII that every writer uses, to the bit as toDouble() reads it; nothing
/// for any other form.
template <CellText Text>
std::optional<double> plainNumber(Text text);

/// A number as toDouble() reads it; throws when it is none.
template <CellText Text>
double parseNumber(Text text);

/// An ISO date, time or both, as it reads on the clock: a zone is ignored. Throws when it is none.
QDateTime parseDate(QStringView text);

} // namespace velmark::workbook

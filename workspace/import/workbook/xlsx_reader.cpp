#include "workspace/import/workbook/xlsx_reader.h"

#include "workspace/import/workbook/failures.h"
#include "workspace/import/workbook/sheet_builder.h"
#include "workspace/import/workbook/worksheet_scanner.h"
#include "workspace/import/workbook/xml_part.h"

#include <QUrl>

#include <charconv>
#include <cstring>
#include <string_view>

namespace velmark::workbook {

namespace {

using Place = SheetBuilder::Place;

/// A part's link to another.
struct Relationship
{
    /// The last word of the type, which the transitional and the strict form share.
    QString type;
    QString path;
};
using Relationships = QHash<QString, Relationship>;

/// The links of the part at `path` by their IDs; the package's own for an empty path.
Relationships readRelationships(const Container& container, const QString& path, SheetBuilder& builder)
{
    const qsizetype nameStart = path.lastIndexOf('/') + 1;
    const QString listPath = path.left(nameStart) + "_rels/" + path.mid(nameStart) + ".rels";
    if (!container.contains(listPath))
        throw notAWorkbook();

    QUrl base;
    base.setPath('/' + path);
    Relationships relationships;
    XmlPart xml(container.open(listPath));
    xml.forEachChild(u"Relationship", [&] {
        const QString id = xml.attribute(u"Id").toString();
        const Relationship link{xml.attribute(u"Type").toString().section('/', -1),
                                base.resolved(QUrl(xml.attribute(u"Target").toString())).path().mid(1)};
        builder.charge(256 + 2 * (id.size() + link.type.size() + link.path.size()));
        relationships.insert(id, link);
    });
    return relationships;
}

QString pathOfType(const Relationships& relationships, QStringView type)
{
    for (const Relationship& link : relationships) {
        if (link.type == type)
            return link.path;
    }
    return {};
}

bool isTrue(QStringView value)
{
    return value == u"1" || value == u"true";
}

/// Returns the path of the first worksheet in the order of the tabs.
QString readWorkbook(XmlPart xml, const Relationships& relationships, SheetBuilder& builder)
{
    if (!xml.is(u"workbook"))
        throw notAWorkbook();

    QString sheetPath;
    xml.forEachChild([&] {
        if (xml.is(u"workbookPr")) {
            builder.setDates1904(isTrue(xml.attribute(u"date1904")));
        } else if (xml.is(u"sheets")) {
            xml.forEachChild(u"sheet", [&] {
                const Relationship link = relationships.value(xml.attribute(u"id").toString());
                if (sheetPath.isEmpty() && link.type == u"worksheet")
                    sheetPath = link.path;
            });
        }
    });
    if (sheetPath.isEmpty())
        throw noWorksheet();
    return sheetPath;
}

void readStyles(XmlPart xml, SheetBuilder& builder)
{
    const auto formatId = [&] { return xml.attribute(u"numFmtId").toInt(); };
    xml.forEachChild([&] {
        if (xml.is(u"numFmts"))
            xml.forEachChild(u"numFmt", [&] { builder.defineFormat(formatId(), xml.attribute(u"formatCode")); });
        else if (xml.is(u"cellXfs"))
            xml.forEachChild(u"xf", [&] { builder.defineStyle(formatId()); });
    });
}

/// Characters that XML cannot hold are written as "_x000D_".
void unescape(QString& text)
{
    constexpr int escapeLength = 7;
    if (!text.contains(u'_') || !text.contains(u"_x"))
        return;

    QString plain;
    for (QStringView rest = text; !rest.isEmpty();) {
        bool isEscape = rest.size() >= escapeLength && rest.startsWith(u"_x") && rest[escapeLength - 1] == '_';
        const char16_t code = isEscape ? rest.sliced(2, 4).toUShort(&isEscape, 16) : 0;
        plain += isEscape ? QChar(code) : rest.front();
        rest = rest.sliced(isEscape ? escapeLength : 1);
    }
    text = plain;
}

/// A plain text, or the runs of a rich one, onto the end of `text`, still escaped; pronunciation hints are left out.
void appendString(XmlPart& xml, QString& text)
{
    xml.forEachChild([&] {
        if (xml.is(u"t"))
            xml.appendText(text);
        else if (xml.is(u"r"))
            xml.forEachChild(u"t", [&] { xml.appendText(text); });
    });
}

void readSharedStrings(XmlPart xml, SheetBuilder& builder)
{
    xml.forEachChild(u"si", [&] {
        QString text;
        appendString(xml, text);
        unescape(text);
        builder.defineSharedText(text);
    });
}

/// The same by the scanner. False, with nothing defined, when the part is not of the plain kind.
bool scanSharedStrings(Member member, SheetBuilder& builder)
{
    const SheetBuilder::Mark mark = builder.mark();
    try {
        WorksheetScanner xml(std::move(member));
        QString text;
        while (xml.nextSharedString(text)) {
            unescape(text);
            builder.defineSharedText(text);
            text.resize(0);
        }
        xml.finish();
        return true;
    } catch (const WorksheetScanner::GiveUp&) {
        builder.rollBack(mark);
        return false;
    }
}

/// The code of a character of either reader's texts: the general reader's UTF-16, or the scanner's ASCII.
char16_t code(QChar character)
{
    return character.unicode();
}

char16_t code(char byte)
{
    return quint8(byte);
}

/// The slow paths leave the reading of a text to Qt.
QString wide(QByteArrayView ascii)
{
    return QString::fromLatin1(ascii);
}

QStringView wide(QStringView text)
{
    return text;
}

template <typename Text>
bool equals(Text text, std::string_view ascii)
{
    return text.size() == qsizetype(ascii.size())
           && std::equal(ascii.begin(), ascii.end(), text.begin(),
                         [](char a, auto b) { return char16_t(a) == code(b); });
}

/// The value of a string of decimal digits alone that is short enough not to overflow, as toInt() would read it.
template <typename Text>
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

template <typename Text>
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

template <typename Text>
int parseStyle(Text digits)
{
    if (digits.isEmpty()) // As most cells have it.
        return 0;
    const std::optional<int> plain = plainDigits(digits);
    return plain ? *plain : wide(digits).toInt();
}

/// A reference such as "AB12".
template <typename Text>
void parseReference(Text reference, Place& place)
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

/// A number as "-12.5E-3" writes it, in the ASCII that every writer uses; nothing for any other form.
template <typename Text>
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

template <typename Text>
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

/// An ISO date, time or both, as it reads on the clock: a zone is ignored.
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

/// What a cell's type says of its value.
enum class ValueType : quint8 { Text, SharedText, Boolean, Error, Date, Number };

template <typename Text>
ValueType valueTypeOf(Text type)
{
    if (type.isEmpty()) // As most numbers have it.
        return ValueType::Number;
    if (equals(type, "str") || equals(type, "inlineStr"))
        return ValueType::Text;
    if (equals(type, "s"))
        return ValueType::SharedText;
    if (equals(type, "b"))
        return ValueType::Boolean;
    if (equals(type, "e"))
        return ValueType::Error;
    return equals(type, "d") ? ValueType::Date : ValueType::Number;
}

/// Any value but a text.
template <typename Text>
void addValue(const Place& place, ValueType type, Text value, SheetBuilder& builder)
{
    if (value.isEmpty()) {
        // A formula that was never calculated must not pass for an empty cell.
        if (place.isFormula)
            builder.addError(place, u"#N/A");
        return;
    }
    switch (type) {
    case ValueType::SharedText:
        builder.addSharedText(place, parseIndex(value));
        break;
    case ValueType::Boolean:
        builder.addBoolean(place, equals(value, "1") || equals(value, "true"));
        break;
    case ValueType::Error:
        builder.addError(place, wide(value));
        break;
    case ValueType::Date:
        builder.addDate(place, parseDate(wide(value)));
        break;
    case ValueType::Number:
        builder.addNumber(place, parseNumber(value));
        break;
    case ValueType::Text: // Which the caller adds, unescaped.
        break;
    }
}

/// Places a cell after the one before, or where its reference says.
template <typename Text>
void placeCell(Text reference, Text style, Place& place)
{
    if (reference.isEmpty())
        ++place.column;
    else
        parseReference(reference, place);
    place.style = parseStyle(style);
    place.isFormula = false;
}

/// Adds a cell's text, or the text of its value.
void addText(const Place& place, QString& text, SheetBuilder& builder)
{
    unescape(text);
    builder.addText(place, text);
}

/// The same for ASCII, which most texts are, and which then need no room of their own.
void addText(const Place& place, QByteArrayView ascii, QString& room, SheetBuilder& builder)
{
    if (ascii.isEmpty() || !std::memchr(ascii.data(), '_', ascii.size())) {
        builder.addText(place, QLatin1StringView(ascii));
        return;
    }
    room = QLatin1StringView(ascii);
    addText(place, room, builder);
}

/// The texts of a cell, kept from one cell to the next so that their room is reused.
struct CellTexts
{
    QString value;
    QString inlineText;
};

/// `place` comes as that of the cell before. The views must last until the cell is read.
void readCell(XmlPart& xml, QStringView reference, QStringView style, QStringView type, Place& place, CellTexts& texts,
              SheetBuilder& builder)
{
    placeCell(reference, style, place);
    const ValueType valueType = valueTypeOf(type);
    texts.value.resize(0);
    texts.inlineText.resize(0);
    bool isInline = false;
    xml.forEachChild([&] {
        if (xml.is(u"v")) {
            xml.appendText(texts.value);
        } else if (xml.is(u"f")) {
            place.isFormula = true;
        } else if (xml.is(u"is")) {
            texts.inlineText.resize(0);
            appendString(xml, texts.inlineText);
            isInline = true;
        }
    });
    if (isInline)
        addText(place, texts.inlineText, builder);
    else if (valueType == ValueType::Text)
        addText(place, texts.value, builder);
    else
        addValue(place, valueType, QStringView(texts.value), builder);
}

void readWorksheet(XmlPart xml, SheetBuilder& builder)
{
    Place place{.row = -1};
    CellTexts texts;
    xml.forEachChild(u"sheetData", [&] {
        xml.forEachChild(u"row", [&] {
            const QStringView number = xml.attribute(u"r");
            place.row = number.isEmpty() ? place.row + 1 : parseIndex(number) - 1;
            place.column = -1;
            xml.forEachChild(u"c", [&] {
                readCell(xml, xml.attribute(u"r"), xml.attribute(u"s"), xml.attribute(u"t"), place, texts, builder);
            });
        });
    });
}

/// The same as readCell(), for a cell that the scanner has read.
void addCell(WorksheetScanner::CellXml& cell, Place& place, SheetBuilder& builder)
{
    placeCell(cell.reference, cell.style, place);
    place.isFormula = cell.isFormula;
    const ValueType valueType = valueTypeOf(cell.type);
    if (cell.isInline && cell.isPlainInline) {
        addText(place, cell.plainInline, cell.inlineText, builder);
    } else if (cell.isInline) {
        addText(place, cell.inlineText, builder);
    } else if (valueType == ValueType::Text && cell.isPlain) {
        addText(place, cell.plainValue, cell.value, builder);
    } else if (valueType == ValueType::Text) {
        addText(place, cell.value, builder);
    } else if (cell.isPlain) {
        addValue(place, valueType, cell.plainValue, builder);
    } else {
        addValue(place, valueType, QStringView(cell.value), builder);
    }
}

/// The same as readWorksheet(), for the plain XML that spreadsheet programs write. False, with nothing added, when the
/// sheet is not of that kind.
bool scanWorksheet(Member member, SheetBuilder& builder)
{
    const SheetBuilder::Mark mark = builder.mark();
    try {
        WorksheetScanner xml(std::move(member));
        Place place{.row = -1};
        QByteArrayView number;
        WorksheetScanner::CellXml cell;
        for (WorksheetScanner::Step step; (step = xml.next(number, cell)) != WorksheetScanner::Step::End;) {
            if (step == WorksheetScanner::Step::Cell) {
                addCell(cell, place, builder);
            } else {
                place.row = number.isEmpty() ? place.row + 1 : parseIndex(number) - 1;
                place.column = -1;
            }
        }
        xml.finish();
        return true;
    } catch (const WorksheetScanner::GiveUp&) {
        builder.rollBack(mark);
        return false;
    }
}

} // namespace

SheetXml readXlsx(const Container& container, SheetBuilder& builder, SheetXml wanted)
{
    const QString workbookPath = pathOfType(readRelationships(container, {}, builder), u"officeDocument");
    if (!workbookPath.endsWith(".xml", Qt::CaseInsensitive))
        throw notAWorkbook();

    const Relationships parts = readRelationships(container, workbookPath, builder);
    const QString sheetPath = readWorkbook(XmlPart(container.open(workbookPath)), parts, builder);
    if (const QString path = pathOfType(parts, u"styles"); !path.isEmpty())
        readStyles(XmlPart(container.open(path)), builder);
    // Some writers link to shared strings that they do not write when there are none.
    SheetXml used = wanted;
    if (const QString path = pathOfType(parts, u"sharedStrings"); !path.isEmpty() && container.contains(path)) {
        if (wanted == SheetXml::Parse || !scanSharedStrings(container.open(path), builder)) {
            readSharedStrings(XmlPart(container.open(path)), builder);
            used = SheetXml::Parse;
        }
    }
    if (wanted == SheetXml::Scan && scanWorksheet(container.open(sheetPath), builder))
        return used;
    readWorksheet(XmlPart(container.open(sheetPath)), builder);
    return SheetXml::Parse;
}

} // namespace velmark::workbook

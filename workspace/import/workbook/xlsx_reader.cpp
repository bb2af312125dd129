#include "workspace/import/workbook/xlsx_reader.h"

#include "workspace/import/workbook/cell_text_parsers.h"
#include "workspace/import/workbook/failures.h"
#include "workspace/import/workbook/sheet_builder.h"
#include "workspace/import/workbook/worksheet_scanner.h"
#include "workspace/import/workbook/xml_part.h"

#include <QUrl>

#include <cstring>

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
        ScannedText text;
        while (xml.nextSharedString(text)) {
            QString& shared = text.decoded();
            unescape(shared);
            builder.defineSharedText(shared);
        }
        xml.finish();
        return true;
    } catch (const WorksheetScanner::GiveUp&) {
        builder.rollBack(mark);
        return false;
    }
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

/// The same for a text that the scanner read, which needs no room of its own when it is ASCII, as most are.
void addText(const Place& place, ScannedText& text, SheetBuilder& builder)
{
    if (text.isPlain()) {
        const QByteArrayView ascii = text.plain();
        if (ascii.isEmpty() || !std::memchr(ascii.data(), '_', ascii.size()))
            return builder.addText(place, QLatin1StringView(ascii));
    }
    addText(place, text.decoded(), builder);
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
    if (cell.isInline)
        addText(place, cell.inlineText, builder);
    else if (valueType == ValueType::Text)
        addText(place, cell.value, builder);
    else
        cell.value.visit([&](auto value) { addValue(place, valueType, value, builder); });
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

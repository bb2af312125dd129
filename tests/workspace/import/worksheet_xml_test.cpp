#include "workspace/import/workbook/container.h"
#include "workspace/import/workbook/sheet_builder.h"
#include "workspace/import/workbook/workbook.h"
#include "workspace/import/workbook/xlsx_reader.h"

#include "platform/system/error.h"
#include "tests/support/printing.h"
#include "tests/support/zip_archive.h"

#include <QRandomGenerator>

#include <bit>

namespace velmark::test {
namespace {

using namespace workbook;

QByteArray relationships(const QList<std::pair<QByteArray, QByteArray>>& links)
{
    QByteArray list = "<Relationships xmlns='http://schemas.openxmlformats.org/package/2006/relationships'>";
    for (int id = 0; id < links.size(); ++id) {
        list += "<Relationship Id='rId" + QByteArray::number(id + 1)
                + "' Type='http://schemas.openxmlformats.org/officeDocument/2006/relationships/" + links[id].first
                + "' Target='" + links[id].second + "'/>";
    }
    return list + "</Relationships>";
}

const QByteArray space = " xmlns='http://schemas.openxmlformats.org/spreadsheetml/2006/main'";
const QByteArray usualSharedStrings =
    "<sst" + space + "><si><t>shared</t></si><si><r><t>Crème </t></r><r><t>brûlée</t></r></si></sst>";

/// A workbook around one worksheet, whose styles make style 1 a date and style 2 a six-digit code.
QByteArray workbookWith(const QByteArray& sheet, const QByteArray& sharedStrings = usualSharedStrings)
{
    return zipArchive(
        {
            {"_rels/.rels", relationships({{"officeDocument", "xl/workbook.xml"}})},
            {"xl/_rels/workbook.xml.rels", relationships({{"worksheet", "worksheets/sheet1.xml"},
                                                          {"styles", "styles.xml"},
                                                          {"sharedStrings", "sharedStrings.xml"}})},
            {"xl/workbook.xml", "<workbook" + space
                                    + " xmlns:r='http://schemas.openxmlformats.org/officeDocument/2006/relationships'>"
                                    + "<sheets><sheet name='One' sheetId='1' r:id='rId1'/></sheets></workbook>"},
            {"xl/styles.xml",
             "<styleSheet" + space
                 + "><numFmts count='1'><numFmt numFmtId='164' formatCode='000000'/></numFmts><cellXfs>"
                   "<xf numFmtId='0'/><xf numFmtId='14'/><xf numFmtId='164'/></cellXfs></styleSheet>"},
            {"xl/sharedStrings.xml", sharedStrings},
            {"xl/worksheets/sheet1.xml", sheet},
        },
        ZipMethod::Stored);
}

/// Every cell with all that it holds, or the failure.
QStringList cellsOf(const QByteArray& sheet, SheetXml wanted, SheetXml& used,
                    const QByteArray& sharedStrings = usualSharedStrings)
{
    try {
        SheetBuilder builder(defaultMemoryLimit);
        used = readXlsx(Container(workbookWith(sheet, sharedStrings)), builder, wanted);
        const Sheet read = builder.finish();
        QStringList cells;
        for (const Cell& cell : read.cells()) {
            cells << QString("%1,%2 %3%4/%5 %6")
                         .arg(cell.row)
                         .arg(cell.column)
                         .arg(int(cell.type))
                         .arg(cell.isFormulaResult ? "f" : "")
                         .arg(cell.minimumDigits)
                         .arg(read.text(cell));
        }
        return cells;
    } catch (const Error& failure) {
        used = wanted;
        return {"refused: " + failure.message()};
    }
}

QByteArray worksheet(const QByteArray& sheetData)
{
    return "<?xml version='1.0' encoding='UTF-8' standalone='yes'?>\n"
           "<worksheet xmlns='http://schemas.openxmlformats.org/spreadsheetml/2006/main'><sheetData>"
           + sheetData + "</sheetData></worksheet>";
}

TEST(WorksheetXml, TheScannerReadsWhatTheGeneralReaderReads)
{
    const QByteArray scanned[] = {
        // Texts: plain, inline, rich, with hints, formula results, escapes, entities and numbered characters.
        "<row r='1'><c r='A1' t='s'><v>0</v></c><c r='B1' t='s'><v>1</v></c>"
        "<c r='C1' t='inlineStr'><is><t>inline</t></is></c>"
        "<c r='D1' t='inlineStr'><is><r><rPr><b/></rPr><t>bold</t></r><r><t xml:space='preserve'> and plain </t></r>"
        "<rPh sb='0' eb='1'><t>hint</t></rPh></is></c>"
        "<c r='E1' t='str'><f>A1&amp;\"x\"</f><v>sharedx</v></c>"
        "<c r='F1' t='inlineStr'><is><t>a_x000D_b_x0041_ &amp;&lt;&gt;&quot;&apos; "
        "&#65;&#x42;&#x1F600;&#133;</t></is></c>"
        "<c r='G1' t='inlineStr'><is><t>tab\tline\nend</t></is></c><c r='H1' t='inlineStr'><is><t>[a]] b]</t></is></c>"
        "</row>",
        // Beyond ASCII, in every length of UTF-8, in inline texts and formula results.
        // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one sheet's text, written over lines.
        "<row><c t='inlineStr'><is><t>Café Crème brûlée Ærø</t></is></c><c t='inlineStr'><is><t>Чай 日本 "
        "﷐</t></is></c>"
        "<c t='str'><f>B1</f><v>😀 Straße \xC2\x85</v></c></row>",
        // Numbers, booleans, errors, dates and styles.
        "<row r='2'><c r='A2'><v>42</v></c><c r='B2'><v>-19.99</v></c><c r='C2'><v>1.</v></c><c r='D2'><v>.5</v></c>"
        "<c r='E2'><v>1E+05</v></c><c r='F2'><v>-0</v></c><c r='G2'><v>4006381333931</v></c>"
        "<c r='H2'><v>0.1</v></c><c r='I2'><v> 7 </v></c><c r='J2'><v>+3</v></c><c r='K2'><v>1e-400</v></c></row>"
        "<row r='3'><c r='A3' t='b'><v>1</v></c><c r='B3' t='b'><v>0</v></c><c r='C3' t='e'><v>#DIV/0!</v></c>"
        "<c r='D3' s='1'><v>45382</v></c><c r='E3' s='1'><v>45382.75</v></c><c r='F3' s='2'><v>1234</v></c>"
        "<c r='G3' t='d'><v>2024-03-31T02:30:15</v></c><c r='H3' s='1'><f>TODAY()</f><v>45000</v></c>"
        "<c r='I3'><f>1/0</f></c><c r='J3' t='n' s=' 1'><v>2</v></c><c r='K3' s='x'><v>3</v></c></row>",
        // Gaps: rows and cells without references follow the ones before, empty cells take no place.
        "<row r='5'><c r='C5'><v>1</v></c><c><v>2</v></c><c r='F5'/><c><v>3</v></c></row>"
        "<row><c><v>4</v></c></row><row r='9' spans='1:2'><c r='B9'><v></v></c><c r='AB9'><v>5</v></c></row>"
        "<row r='1048576'><c r='XFD1048576'><v>6</v></c></row>",
        // Namespaces, prefixes, white space between elements and quotes of both kinds.
        "<row r=\"1\" xmlns:x='urn:x' x:custom='1'>\n  <c r=\"A1\" t=\"inlineStr\" >\n    <is><t>spaced</t></is>\n"
        "  </c>\n  <c r='B1'><x:extra>ignored</x:extra><v>1</v></c>\n</row>",
        // What looks like a cell's usual forms, a value or an inline text alone, but is more, or spaced, or prefixed.
        "<row><c t='inlineStr'><is><t>a</t><t>b</t></is></c><c t='inlineStr'><is><t>c</t></is ></c>"
        "<c t='inlineStr'><is><t>d</t ></is></c><c><v>1</v><v>2</v></c><c><v>3</v ></c><c t='str'><v>x&amp;y</v></c>"
        "<c t='str'><v>_x0041_b</v></c><c t='inlineStr'><is><t>e_x0042_</t></is></c><c><v/></c><c t='inlineStr'><is/>"
        "</c><c t='inlineStr'><is><t/></is></c><c><f>1+1</f><v>2</v></c><c><v>4</v><f/></c><c><v>1<x/>5</v></c>"
        "<c><v></v><v>5</v></c><c><v/><v>6</v></c><c t='str'><v></v><v>a&amp;b</v></c></row>",
        "<x:row xmlns:x='http://schemas.openxmlformats.org/spreadsheetml/2006/main'><x:c t='inlineStr'><x:is><x:t>p"
        "</x:t></x:is></x:c><x:c><x:v>5</x:v></x:c></x:row><row><c xmlns:y='urn:y' y:r='D2'><v>6</v></c>"
        "<c t='inlineStr'><is><t>tail</t></is></c></row><row><c><is><t>no type</t></is></c><c t='s'><is><t>s</t></is>"
        "</c></row><row><c r='A4'/><v>1</v><c t='inlineStr'/><is><t>not in a cell</t></is><c><v>7</v></c></row>",
        // Damage that both must refuse.
        "<row><c t='s'><v>9</v></c></row>",
        "<row><c><v>1e400</v></c></row>",
        "<row><c><v>12abc</v></c></row>",
        "<row r='0'><c><v>1</v></c></row>",
    };
    const QByteArray parsedOnly[] = {
        "<row><c t='inlineStr'><is><t><![CDATA[a<b]]></t></is></c></row>",
        "<row><c t='inlineStr'><is><t>a<![CDATA[b]]></t></is></c></row>",
        "<row><c><v>1<!-- a comment --></v></c></row>",
        "<row><c xmlns:x='urn:x' xmlns:x='urn:y'><v>1</v></c></row>",
        "<row><!-- a comment --><c><v>1</v></c></row>",
        "<row><c t='inlineStr'><is><t>a]]>b</t></is></c></row>",
        "<row><c t='inlineStr'><is><t>line\r\nend</t></is></c></row>",
        "<row><c t='inlineStr'><is><t>\x7F</t></is></c></row>",
        "<row><c t='inlineStr'><is><t>&#xFFFE;</t></is></c></row>",
        "<row><c t='inlineStr'><is><t>\xEF\xBF\xBE</t></is></c></row>",
        "<row><c t='inlineStr'><is><t>Caf\xE9</t></is></c></row>",      // Latin-1, not UTF-8
        "<row><c t='inlineStr'><is><t>\xED\xA0\x80</t></is></c></row>", // a surrogate
        "<row><c t='inlineStr'><is><t>\xC0\xAF</t></is></c></row>",     // an overlong form
        "<row><c t='inlineStr'><is><t>\xE6\x97</t></is></c></row>",     // cut short
        "<row><c r='A1' t='inlineStr' x='Caf\xC3\xA9'><is><t>1</t></is></c></row>",
        "<row><c><v>1</v></c><c><v>2</v></row>",
        "<row><c><v>1</v></f></row>",
        // Skipped text is judged too.
        "<row><c><v>1</v></c>\xFF</row>",
        "<row><c><v>1</v><x>a &bogus; b</x></c></row>",
    };
    const auto compare = [](const QByteArray& sheet, SheetXml expected) {
        SCOPED_TRACE(sheet.toStdString());
        SheetXml used = SheetXml::Parse;
        const QStringList parsedCells = cellsOf(sheet, SheetXml::Parse, used);
        const QStringList scannedCells = cellsOf(sheet, SheetXml::Scan, used);
        EXPECT_EQ(scannedCells, parsedCells);
        if (!parsedCells.first().startsWith("refused")) {
            EXPECT_EQ(used, expected);
        }
    };
    for (const QByteArray& sheetData : scanned)
        compare(worksheet(sheetData), SheetXml::Scan);
    for (const QByteArray& sheetData : parsedOnly)
        compare(worksheet(sheetData), SheetXml::Parse);
    compare("\xEF\xBB\xBF" + worksheet("<row><c><v>1</v></c></row>"), SheetXml::Parse);
    // After the root, what the general reader refuses or not by where its chunks end.
    compare(worksheet("<row><c><v>1</v></c></row>") + "\r\n ", SheetXml::Scan);
    compare(worksheet("<row><c><v>1</v></c></row>") + "\xFF\xFF", SheetXml::Parse);
    compare(worksheet("<row><c><v>1</v></c></row>") + "<!-- a comment -->", SheetXml::Parse);
    compare(worksheet("<row><c><v>1</v></c></row>").replace("UTF-8", "ISO-8859-1"), SheetXml::Parse);
    // A declaration of another form than the usual is the general reader's to judge.
    for (const QByteArray& declaration :
         {QByteArray("<?xml version='1.0' encoding\xC5'UTF-8'?>"),
          QByteArray("<?xml version='1.0' encoding='UTF-8\"?>"), QByteArray("<?xml VERSION='1.0'?>"),
          QByteArray("<?xml encoding='UTF-8' version='1.0'?>"), QByteArray("<?xml version='1.0' standalone='maybe'?>"),
          QByteArray("<?xml version='1.0' x='1'?>"), QByteArray("<?xml version='1.1'?>")}) {
        QByteArray sheet = worksheet("<row><c><v>1</v></c></row>");
        sheet.replace(0, sheet.indexOf('>') + 1, declaration);
        compare(sheet, SheetXml::Parse);
    }
    for (const QByteArray& declaration : {QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"),
                                          QByteArray("<?xml version='1.0'?>"),
                                          QByteArray("<?xml version = '1.0'\n encoding='utf-8' standalone='no' ?>")}) {
        QByteArray sheet = worksheet("<row><c><v>1</v></c></row>");
        sheet.replace(0, sheet.indexOf('>') + 1, declaration);
        compare(sheet, SheetXml::Scan);
    }
}

TEST(WorksheetXml, TheScannerReadsTheSharedStringsThatTheGeneralReaderReads)
{
    // With the number of strings in each.
    const std::pair<QByteArray, int> scanned[] = {
        {"<si><t>plain</t></si><si><t>a</t><t>b</t></si><si><r><rPr><b/></rPr><t>bold</t></r><r><t> run</t></r></si>"
         "<si><t>hint</t><rPh sb='0' eb='1'><t>ignored</t></rPh></si><si><t xml:space='preserve'> spaced </t></si>"
         "<si><t>&amp;&lt;&#65;Caf\xC3\xA9 a_x000D_b</t></si><si/><si><t/></si><si><t></t></si>\n  "
         "<si>\n<t>n</t>\n</si>"
         "<si><t>last</t></si >",
         11},
        {"<x:si xmlns:x='urn:x'><x:t>prefixed</x:t></x:si><si><t>x</t></si><other><si><t>not a string</t></si></other>"
         "<si><t>y</t><x>z</x></si>",
         3},
    };
    const QByteArray parsedOnly[] = {
        "<si><t><![CDATA[a<b]]></t></si>",
        "<!-- a comment --><si><t>a</t></si>",
        "<si><t>a\r\nb</t></si>",
    };
    const auto compare = [](const QByteArray& strings, int count, SheetXml expected) {
        SCOPED_TRACE(strings.toStdString());
        const QByteArray sharedStrings =
            "<?xml version='1.0' encoding='UTF-8'?>\n<sst" + space + ">" + strings + "</sst>";
        QByteArray row = "<row>";
        for (int index = 0; index < count; ++index)
            row += "<c t='s'><v>" + QByteArray::number(index) + "</v></c>";
        const QByteArray sheet = worksheet(row + "</row>");
        SheetXml used = SheetXml::Parse;
        const QStringList parsed = cellsOf(sheet, SheetXml::Parse, used, sharedStrings);
        EXPECT_EQ(cellsOf(sheet, SheetXml::Scan, used, sharedStrings), parsed);
        EXPECT_EQ(used, expected);
        EXPECT_FALSE(parsed.first().startsWith("refused"));
    };
    for (const auto& [strings, count] : scanned)
        compare(strings, count, SheetXml::Scan);
    for (const QByteArray& strings : parsedOnly)
        compare(strings, 1, SheetXml::Parse);
}

TEST(WorksheetXml, CellsAreReadWholeWhereverTheUnpackedPartEnds)
{
    // Many of the general reader's chunks, with texts of a third of the longest that fall at every place of a chunk's
    // end.
    QByteArray rows;
    int row = 1;
    for (; rows.size() < (12 << 20); ++row) {
        const QByteArray number = QByteArray::number(row);
        rows += "<row r='" + number + "'><c t='inlineStr'><is><t>"
                + (row % 97 == 0 ? QByteArray(170'000 + row, 'x') : "item " + number) + "</t></is></c><c><v>" + number
                + ".5</v></c><c t='str'><v>" + (row % 89 == 0 ? QByteArray(170'000, 'y') : "&lt;") + "</v>"
                + "</c></row>";
    }
    SheetXml used = SheetXml::Parse;
    const QStringList parsed = cellsOf(worksheet(rows), SheetXml::Parse, used);
    EXPECT_EQ(cellsOf(worksheet(rows), SheetXml::Scan, used), parsed);
    EXPECT_EQ(used, SheetXml::Scan);
    EXPECT_EQ(parsed.size(), 3 * (row - 1));
}

TEST(WorksheetXml, NumbersAreReadAsQtReadsThem)
{
    for (const QString number : {"42",
                                 "-19.99",
                                 "1.",
                                 ".5",
                                 "-.5",
                                 "1E+05",
                                 "2e-3",
                                 "-0",
                                 "007",
                                 "0.1",
                                 "4.9e-324",
                                 "1.7976931348623157e308",
                                 "123456789012345678901234567890",
                                 " 7 ",
                                 "+3",
                                 "1e400",
                                 "1e-400",
                                 "1.5e",
                                 "-",
                                 "12abc",
                                 "0x10"}) {
        SCOPED_TRACE(number.toStdString());
        bool ok = false;
        const double expected = number.toDouble(&ok);
        SheetXml used = SheetXml::Parse;
        const QStringList cells =
            cellsOf(worksheet("<row><c><v>" + number.toUtf8() + "</v></c></row>"), SheetXml::Scan, used);
        const Sheet read({Cell{.type = Cell::Type::Number, .number = expected}}, {});
        EXPECT_EQ(cells,
                  QStringList(ok ? "0,0 1/0 " + read.text(0, 0) : "refused: The workbook is damaged or incomplete."));
    }

    // Decimals of every length, on either side of where the quick way gives over to the standard library, to the bit.
    QRandomGenerator random(11);
    QStringList decimals;
    QByteArray row = "<row>";
    for (int index = 0; index < 5'000; ++index) {
        QString decimal;
        for (int digit = random.bounded(1, 19); digit > 0; --digit)
            decimal += QChar(u'0' + random.bounded(10));
        if (random.bounded(3) > 0)
            decimal.insert(random.bounded(decimal.size() + 1), u'.');
        if (random.bounded(2) > 0)
            decimal.prepend(u'-');
        if (decimal.endsWith(u"-.") || decimal == u"." || decimal == u"-.")
            continue;
        decimals << decimal;
        row += "<c><v>" + decimal.toLatin1() + "</v></c>";
    }
    SheetBuilder builder(defaultMemoryLimit);
    ASSERT_EQ(readXlsx(Container(workbookWith(worksheet(row + "</row>"))), builder), SheetXml::Scan);
    const Sheet sheet = builder.finish();
    ASSERT_EQ(sheet.cells().size(), std::size_t(decimals.size()));
    for (const Cell& cell : sheet.cells()) {
        const QString& decimal = decimals[cell.column];
        EXPECT_EQ(std::bit_cast<quint64>(cell.number), std::bit_cast<quint64>(decimal.toDouble()))
            << decimal.toStdString();
    }
}

} // namespace
} // namespace velmark::test

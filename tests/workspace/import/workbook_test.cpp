#include "workspace/import/workbook/workbook.h"

#include "workspace/import/workbook/container.h"

#include "platform/system/error.h"
#include "platform/system/files.h"
#include "tests/support/compound_file.h"
#include "tests/support/printing.h"
#include "tests/support/sandbox.h"
#include "tests/support/zip_archive.h"

#include <QLocale>
#include <QRandomGenerator>
#include <QtEndian>

#include <cmath>

namespace velmark::test {
namespace {

using namespace workbook;
using testing::HasSubstr;
using Type = Cell::Type;

QString fixture(const QString& name)
{
    return sourcePath("tests/workspace/import/fixtures/" + name);
}

/// Every cell as "row,column=text".
QStringList dump(const Sheet& sheet)
{
    QStringList lines;
    for (const Cell& cell : sheet.cells())
        lines << QString("%1,%2=").arg(cell.row).arg(cell.column) + sheet.text(cell);
    return lines;
}

std::string failureOf(const QByteArray& content, qint64 memoryLimit = defaultMemoryLimit)
{
    try {
        readBytes(content, memoryLimit);
    } catch (const Error& error) {
        return error.what();
    }
    return {};
}

using Values = std::vector<std::pair<Type, QString>>;

void expectColumn(const Sheet& sheet, int column, const Values& expected, bool fromFormulas)
{
    for (int row = 0; row < int(expected.size()); ++row) {
        const Cell* cell = sheet.cell(row, column);
        ASSERT_TRUE(cell) << "row " << row;
        EXPECT_EQ(std::pair(cell->type, sheet.text(*cell)), expected[row]) << "row " << row;
        EXPECT_TRUE(cell->isFormulaResult || !fromFormulas) << "row " << row;
    }
}

TEST(Workbook, TheSameValuesComeFromEveryWriterFormatAndDateSystem)
{
    const Values values{
        {Type::Text, "007"},
        {Type::Text, " Tea & <cups> "},
        {Type::Text, QString("Café ").repeated(2000) + QString("Чай ").repeated(3000)},
        {Type::Text, "Crème 日本 😀"},
        {Type::Number, "4006381333931"},
        {Type::Number, "-42"},
        {Type::Number, "19.99"},
        {Type::Number, "0.00001234"},
        {Type::Number, "001234"},
        {Type::Boolean, "TRUE"},
        {Type::Boolean, "FALSE"},
        {Type::Date, "2024-03-31"},
        {Type::Date, "2024-03-31 02:30:15"}, // An hour that Central Europe skipped.
        {Type::Date, "18:45:00"},
        {Type::Number, "1.5"},
    };
    for (const char* name : {"calc.xlsx", "calc.xls", "openpyxl_formulas.xlsx", "openpyxl_1904.xlsx",
                             "openpyxl_iso_dates.xlsx", "xlwt.xls", "xlwt_1904.xls"}) {
        SCOPED_TRACE(name);
        const Sheet sheet = readFile(fixture(name));
        expectColumn(sheet, 1, values, false);
        EXPECT_EQ(dump(sheet).last(4), QStringList({"19,3=1", "19,4=2.5", "19,5=-3", "19,6=0.07"}));
        EXPECT_EQ(std::pair(sheet.lastRow(), sheet.lastColumn()), std::pair(19, 6));
        EXPECT_FALSE(sheet.cell(0, 0));
    }
}

TEST(Workbook, ANumberShowsItsFifteenDigitsWithoutExponentWhereItCan)
{
    // What spreadsheet programs show, through Qt's formatting.
    const auto shown = [](double number) {
        const double magnitude = std::abs(number);
        if (magnitude <= 0x1p53 && number == std::trunc(number))
            return QString::number(qint64(number));
        const QString rounded = QString::number(number, 'g', 15);
        if (!rounded.contains('e') || magnitude < 1e-20 || magnitude > 1e20)
            return rounded;
        return QString::number(rounded.toDouble(), 'f', QLocale::FloatingPointShortest);
    };
    std::vector<double> numbers{0.1,   0.3,    19.99, -42.5,   1e-4,      1.5e-5,     0.000123456789012345,
                                1e-20, 1.5e20, 1e21,  2.5e-21, 0.1 + 0.2, 1e15 + 0.5, 123456789012345.6};
    QRandomGenerator random(7);
    for (int round = 0; round < 20'000; ++round) {
        const double mantissa = random.generateDouble() * 2 - 1;
        numbers.push_back(mantissa * std::pow(10.0, random.bounded(-25, 25)));
        numbers.push_back(std::round(mantissa * 1e6) / 100);
    }
    for (const double number : numbers) {
        const Sheet sheet({Cell{.type = Type::Number, .number = number}}, {});
        ASSERT_EQ(sheet.text(0, 0), shown(number)) << number;
    }
}

TEST(Workbook, FormulasGiveTheirSavedResults)
{
    const Values results{{Type::Number, "0.3"},
                         {Type::Text, "Ab"},
                         {Type::Boolean, "TRUE"},
                         {Type::Error, "#DIV/0!"},
                         {Type::Date, "2024-04-01"}};
    for (const char* name : {"calc.xlsx", "calc.xls"}) {
        SCOPED_TRACE(name);
        const Sheet sheet = readFile(fixture(name));
        expectColumn(sheet, 2, results, true);
        EXPECT_EQ(sheet.text(5, 2), "");
    }
    // Never calculated, so there is no value to import.
    expectColumn(readFile(fixture("openpyxl_formulas.xlsx")), 2, {{Type::Error, "#N/A"}}, true);
}

/// Values one after the other, as a binary workbook stores them.
template <typename... Values>
QByteArray littleEndian(Values... values)
{
    QByteArray bytes;
    const auto append = [&](auto value) {
        char at[sizeof(value)];
        qToLittleEndian(value, at);
        bytes.append(at, sizeof(value));
    };
    (append(values), ...);
    return bytes;
}

QByteArray record(quint16 type, const QByteArray& data = {})
{
    return littleEndian(type, quint16(data.size())) + data;
}

/// An Excel 97 workbook whose only worksheet holds these records between its BOF and its EOF.
QByteArray xlsWith(const QByteArray& cellRecords, const char* streamName = "Workbook")
{
    const auto bof = [](quint16 kind) {
        return record(0x0809, littleEndian(quint16(0x0600), kind, quint16(0), quint16(1997), 0U, 6U));
    };
    const QByteArray sheetName = littleEndian(quint8(5), quint8(0)) + "Items";
    const auto boundSheet = [&](quint32 offset) {
        return record(0x0085, littleEndian(offset, quint16(0)) + sheetName);
    };
    const qsizetype sheetOffset = bof(0x0005).size() + boundSheet(0).size() + record(0x000A).size();
    const QByteArray globals = bof(0x0005) + boundSheet(sheetOffset) + record(0x000A);
    return compoundFile(streamName, globals + bof(0x0010) + cellRecords + record(0x000A));
}

/// A formula at column 0 of `row` under the record type of `type`, which gave `result`.
QByteArray formula(quint16 type, quint16 row, double result)
{
    // BIFF3 and BIFF4 lack the four bytes before the formula's size.
    const QByteArray rest =
        type == 0x0006 ? littleEndian(quint16(0), 0U, quint16(3)) : littleEndian(quint16(0), quint16(3));
    return record(type,
                  littleEndian(row, quint16(0), quint16(0), result) + rest + littleEndian(quint8(0x1E), quint16(7)));
}

/// Excel reads these too, though its own writer writes them otherwise.
TEST(Workbook, ReadsTheCellsThatOtherProgramsWriteIntoExcel97Workbooks)
{
    const QByteArray number = record(0x0203, littleEndian(quint16(1), quint16(2), quint16(0), 4.5));
    const QByteArray textResult =
        record(0x0406, littleEndian(quint16(3), quint16(0), quint16(0), quint64(0xFFFF) << 48, quint16(0), quint16(0)))
        + record(0x0207, littleEndian(quint16(2), quint8(0)) + "Ab");
    const QByteArray attributes(3, '\0');
    const struct
    {
        const char* what;
        QByteArray file;
        QStringList cells;
    } cases[] = {
        {"formulas under the numbers of BIFF3 and BIFF4",
         xlsWith(formula(0x0006, 0, 1.5) + formula(0x0206, 1, 2) + formula(0x0406, 2, -3) + textResult),
         {"0,0=1.5", "1,0=2", "2,0=-3", "3,0=Ab"}},
        {"cells of BIFF2",
         xlsWith(
             record(0x0001, littleEndian(quint16(0), quint16(0)) + attributes)
             + record(0x0002, littleEndian(quint16(0), quint16(1)) + attributes + littleEndian(quint16(65535)))
             + record(0x0003, littleEndian(quint16(0), quint16(2)) + attributes + littleEndian(-0.25))
             + record(0x0004, littleEndian(quint16(1), quint16(0)) + attributes + littleEndian(quint8(4)) + "Caf\xE9")
             + record(0x0005, littleEndian(quint16(1), quint16(1)) + attributes + littleEndian(quint8(1), quint8(0)))
             + record(0x0005, littleEndian(quint16(1), quint16(2)) + attributes + littleEndian(quint8(7), quint8(1)))),
         {"0,1=65535", "0,2=-0.25", "1,0=Café", "1,1=TRUE", "1,2=#DIV/0!"}},
        {"a DIMENSIONS of 16 bytes",
         xlsWith(record(0x0200, littleEndian(0U, 2U, quint16(0), quint16(3), quint16(0), quint16(0))) + number),
         {"1,2=4.5"}},
        {"the stream in capitals", xlsWith(number, "BOOK"), {"1,2=4.5"}},
        {"the stream in small letters", xlsWith(number, "book"), {"1,2=4.5"}},
    };
    for (const auto& [what, file, cells] : cases) {
        try {
            EXPECT_EQ(dump(readBytes(file)), cells) << what;
        } catch (const Error& error) {
            ADD_FAILURE() << what << ": " << error.what();
        }
    }
    const Sheet formulas = readBytes(cases[0].file);
    for (const Cell& cell : formulas.cells())
        EXPECT_TRUE(cell.isFormulaResult) << cell.row;
}

TEST(Workbook, FindsTheFirstTabAndPlacesItsCells)
{
    const std::pair<const char*, QStringList> cases[] = {
        {"tabs_swapped.xlsx", {"0,0=not the first sheet"}},
        {"far_corner.xlsx", {"1048575,16383=corner"}},
        {"inline.xlsx", {"0,0=1", "2,1=rich", "2,2=a\rb_x0041_", "3,0=7"}},
    };
    for (const auto& [name, cells] : cases)
        EXPECT_EQ(dump(readFile(fixture(name))), cells) << name;
}

TEST(Workbook, SaysWhyAFileCannotBeRead)
{
    const std::pair<const char*, const char*> cases[] = {
        {"encrypted.xls", "password"},      {"encrypted.xlsx", "password"},       {"bomb.xlsx", "too large"},
        {"endless_text.xlsx", "too large"}, {"make_fixtures.py", "not an Excel"},
    };
    for (const auto& [name, reason] : cases)
        EXPECT_THAT(failureOf(files::read(fixture(name))), HasSubstr(reason)) << name;

    const QByteArray otherArchive = files::read(fixture("calc.xlsx")).replace("_rels/.rels", "other/.file");
    EXPECT_THAT(failureOf(otherArchive), HasSubstr("not an Excel"));
    EXPECT_THAT(failureOf(files::read(fixture("calc.xls")), 20'000), HasSubstr("too large"));
    EXPECT_THROW(readFile(fixture("missing.xls")), Error);
}

TEST(Workbook, ADamagedFileIsRefusedOrReadCorrectly)
{
    const auto expectRefusedOrSame = [](const QByteArray& content, const QStringList& cells, qsizetype at) {
        try {
            EXPECT_TRUE(dump(readBytes(content)) == cells) << "damaged at " << at;
        } catch (const Error&) {
        }
    };
    for (const char* name : {"calc.xls", "xlwt.xls", "calc.xlsx"}) {
        SCOPED_TRACE(name);
        const QByteArray whole = files::read(fixture(name));
        const QStringList cells = dump(readBytes(whole));
        for (qsizetype size = 0; size < whole.size(); size += 97)
            expectRefusedOrSame(whole.left(size), cells, size);
    }

    // libgsf would lose what it makes of a sibling of the root entry.
    QByteArray sibling = files::read(fixture("calc.xls"));
    const qsizetype directory = (qFromLittleEndian<quint32>(sibling.constData() + 48) + 1) * 512;
    qToLittleEndian<quint32>(3, sibling.data() + directory + 72);
    EXPECT_THAT(failureOf(sibling), HasSubstr("damaged"));
    qToLittleEndian<quint32>(0xFFFFFFFF, sibling.data() + directory + 72);
    EXPECT_EQ(failureOf(sibling), "");

    // Only an archive has checksums to tell a changed byte by.
    const QByteArray archive = files::read(fixture("calc.xlsx"));
    const QStringList cells = dump(readBytes(archive));
    for (qsizetype at = 0; at < archive.size(); at += 5) {
        QByteArray changed = archive;
        changed[at] = char(changed[at] ^ 0x10);
        expectRefusedOrSame(changed, cells, at);
    }
}

TEST(Workbook, AnArchiveIsReadByItsDirectoryInEitherOfItsForms)
{
    const QByteArray archive = files::read(fixture("calc.xlsx"));
    const QStringList cells = dump(readBytes(archive));
    const Container container(archive);
    QList<std::pair<QByteArray, QByteArray>> members;
    for (const char* name : {"_rels/.rels", "xl/_rels/workbook.xml.rels", "xl/workbook.xml", "xl/styles.xml",
                             "xl/sharedStrings.xml", "xl/worksheets/sheet1.xml", "xl/worksheets/sheet2.xml"})
        members.emplace_back(name, container.open(name).readAll());
    for (const ZipMethod method : {ZipMethod::Stored, ZipMethod::Deflated}) {
        for (const ZipFields fields : {ZipFields::Usual, ZipFields::Zip64})
            EXPECT_EQ(dump(readBytes(zipArchive(members, method, fields))), cells) << int(method) << int(fields);
    }
}

/// A member whose directory entry says other than what it holds is damaged, for a flipped bit may well unpack to
/// another price.
TEST(Workbook, AMemberOfAnArchiveIsReadOnlyWhenItsDirectoryEntryFits)
{
    const QByteArray archive = files::read(fixture("calc.xlsx"));
    const QByteArrayView sheet = "xl/worksheets/sheet1.xml";
    qsizetype entry = -1;
    for (qsizetype at = 0; entry < 0 && (at = archive.indexOf("PK\x01\x02", at + 1)) > 0;) {
        if (QByteArrayView(archive).sliced(at + 46).startsWith(sheet))
            entry = at;
    }
    ASSERT_GT(entry, 0);

    const struct
    {
        const char* what;
        int offset;
        int width;
        int change;
        const char* failure;
    } cases[] = {
        {"its checksum", 16, 4, 1, "damaged"},
        {"its packed size, less", 20, 4, -16, "damaged"},
        {"its size, less", 24, 4, -1, "damaged"},
        {"its size, more", 24, 4, 1, "damaged"},
        {"its method", 10, 2, 4, "damaged"},
        {"where it is", 42, 4, 1, "damaged"},
        {"its flags, as encrypted", 8, 2, 1, "password"},
    };
    for (const auto& [what, offset, width, change, failure] : cases) {
        QByteArray changed = archive;
        char* field = changed.data() + entry + offset;
        if (width == 2)
            qToLittleEndian<quint16>(qFromLittleEndian<quint16>(field) + change, field);
        else
            qToLittleEndian<quint32>(qFromLittleEndian<quint32>(field) + change, field);
        EXPECT_THAT(failureOf(changed), HasSubstr(failure)) << what;
    }
}

} // namespace
} // namespace velmark::test

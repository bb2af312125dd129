#include "tests/fuzz/workbooks.h"

#include "tests/fuzz/fuzzer.h"
#include "tests/support/zip_archive.h"
#include "workspace/import/workbook/container.h"
#include "workspace/import/workbook/sheet_builder.h"
#include "workspace/import/workbook/workbook.h"
#include "workspace/import/workbook/xlsx_reader.h"

#include <QMap>
#include <QStringList>

#include <gsf/gsf.h>

namespace velmark::test {

namespace {

using Members = QMap<QString, QByteArray>;

constexpr char xlsStream[] = "Workbook";
constexpr const char* xlsxParts[] = {"xl/worksheets/sheet1.xml", "xl/sharedStrings.xml",       "xl/styles.xml",
                                     "xl/workbook.xml",          "xl/_rels/workbook.xml.rels", "_rels/.rels"};

void close(GsfOutput* output)
{
    gsf_output_close(output);
    g_object_unref(output);
}

void writeMembers(GsfOutfile* folder, const Members& members)
{
    QMap<QString, Members> subfolders;
    for (const auto& [path, content] : members.asKeyValueRange()) {
        if (path.contains('/')) {
            subfolders[path.section('/', 0, 0)].insert(path.section('/', 1), content);
            continue;
        }
        // Deflating would take most of the fuzzer's time.
        GsfOutput* file = GSF_IS_OUTFILE_ZIP(folder) ? gsf_outfile_new_child_full(
                              folder, qPrintable(path), false, "compression-level", GSF_ZIP_STORED, nullptr)
                                                     : gsf_outfile_new_child(folder, qPrintable(path), false);
        gsf_output_write(file, content.size(), reinterpret_cast<const guint8*>(content.constData()));
        close(file);
    }
    for (const auto& [name, inner] : subfolders.asKeyValueRange())
        writeMembers(GSF_OUTFILE(gsf_outfile_new_child(folder, qPrintable(name), true)), inner);
    close(GSF_OUTPUT(folder));
}

QByteArray pack(GsfOutfile* (*newContainer)(GsfOutput*), const Members& members)
{
    GsfOutput* memory = gsf_output_memory_new();
    writeMembers(newContainer(memory), members);
    QByteArray file(reinterpret_cast<const char*>(gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(memory))),
                    gsf_output_size(memory));
    g_object_unref(memory);
    return file;
}

/// The parts of an .xlsx workbook by their paths.
Members membersOf(const QByteArray& parts)
{
    QByteArrayList contents = parts.split('\0');
    Members members;
    for (const char* path : xlsxParts) {
        if (!contents.isEmpty())
            members.insert(path, contents.takeFirst());
    }
    return members;
}

} // namespace

QByteArray packXls(const QByteArray& records)
{
    return pack(gsf_outfile_msole_new, {{xlsStream, records}});
}

QByteArray unpackXls(const QByteArray& file)
{
    return workbook::Container(file).open(xlsStream).readAll();
}

QByteArray packXlsx(const QByteArray& parts)
{
    return pack([](GsfOutput* sink) { return gsf_outfile_zip_new(sink, nullptr); }, membersOf(parts));
}

QByteArray packXlsxWithZip64(const QByteArray& parts)
{
    const Members members = membersOf(parts);
    QList<std::pair<QByteArray, QByteArray>> files;
    for (const auto& [path, content] : members.asKeyValueRange())
        files.emplace_back(path.toUtf8(), content);
    return zipArchive(files, ZipMethod::Stored, ZipFields::Zip64);
}

QByteArray unpackXlsx(const QByteArray& file)
{
    const workbook::Container container(file);
    QByteArrayList parts;
    for (const char* path : xlsxParts)
        parts << (container.contains(path) ? container.open(path).readAll() : "<none/>");
    return parts.join('\0');
}

namespace {

constexpr qint64 memoryLimit = 16 << 20;

/// Every cell with all that it holds.
QStringList cellsOf(const workbook::Sheet& sheet)
{
    QStringList cells;
    for (const workbook::Cell& cell : sheet.cells()) {
        cells << QString("%1,%2 %3 %4 %5 %6")
                     .arg(cell.row)
                     .arg(cell.column)
                     .arg(int(cell.type))
                     .arg(cell.isFormulaResult)
                     .arg(cell.minimumDigits)
                     .arg(sheet.text(cell));
    }
    return cells;
}

/// The scanner must read a worksheet as the general reader does, or leave it to it.
void compareWorksheetReaders(const QByteArray& file, const std::optional<workbook::Sheet>& sheet)
{
    const auto parsed = unlessRefused([&] {
        const workbook::Container container(file);
        if (container.kind() != workbook::Container::Kind::Zip)
            return std::optional<QStringList>();
        workbook::SheetBuilder builder(memoryLimit);
        workbook::readXlsx(container, builder, workbook::SheetXml::Parse);
        return std::optional(cellsOf(builder.finish()));
    });
    if (!parsed) {
        require(!sheet, "the scanner reads no worksheet that the general reader refuses");
    } else if (*parsed) {
        require(sheet.has_value(), "the scanner refuses no worksheet that the general reader reads");
        require(cellsOf(*sheet) == **parsed, "the scanner reads the cells that the general reader reads");
    }
}

} // namespace

void checkWorkbook(const QByteArray& file)
{
    const auto sheet = unlessRefused([&] { return workbook::readBytes(file, memoryLimit); });
    compareWorksheetReaders(file, sheet);
    if (!sheet)
        return;
    for (const workbook::Cell& cell : sheet->cells()) {
        require(sheet->cell(cell.row, cell.column) == &cell, "a cell is found in its place");
        require(cell.row <= sheet->lastRow() && cell.column <= sheet->lastColumn(), "a cell is within its sheet");
        require(!sheet->text(cell).isEmpty(), "a cell that is kept has a value");
    }
}

} // namespace velmark::test

// Importing a workbook through the wizard.

#include "bench/bare_sqlite.h"
#include "bench/shop.h"
#include "platform/system/files.h"
#include "tests/support/widgets.h"
#include "tests/support/zip_archive.h"
#include "workspace/import/form_spreadsheet_import.h"
#include "workspace/import/item_import.h"
#include "workspace/import/source_table.h"
#include "workspace/import/workbook/workbook.h"

#include <QLineEdit>

#include <libdeflate.h>

#include <memory>

namespace velmark::bench {
namespace {

QByteArray relationship(const QByteArray& type, const QByteArray& target)
{
    return "<Relationships xmlns='http://schemas.openxmlformats.org/package/2006/relationships'>"
           "<Relationship Id='rId1' Type='http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
           + type + "' Target='" + target + "'/></Relationships>";
}

QByteArray textCell(const QString& text)
{
    return "<c t='inlineStr'><is><t>" + text.toHtmlEscaped().toUtf8() + "</t></is></c>";
}

const QByteArray sheetPath = "xl/sheet.xml";

/// A row of 6 columns for every item, in the list's order, which is not the database's.
QByteArray workbookFor(const DataSet& items, QByteArray* sheet = nullptr)
{
    QByteArray rows = "<row>";
    for (const char* title : {"ALU", "Brand", "Web Price", "Rating", "Release Date", "Web Item"})
        rows += textCell(title);
    rows += "</row>";
    for (int row = 0; row < items.recordCount(); ++row) {
        rows += "<row>" + textCell(items.record(row).text("ALU")) + textCell(QString("Imported %1").arg(row)) + "<c><v>"
                + QByteArray::number(row) + ".25</v></c><c><v>" + QByteArray::number(row % 5) + "</v></c>"
                + textCell(QDate(2030, 1, 1).addDays(row % 365).toString(Qt::ISODate)) + "<c t='b'><v>1</v></c></row>";
    }
    const QByteArray space = " xmlns='http://schemas.openxmlformats.org/spreadsheetml/2006/main'";
    const QByteArray sheetXml = "<worksheet" + space + "><sheetData>" + rows + "</sheetData></worksheet>";
    if (sheet)
        *sheet = sheetXml;
    return test::zipArchive(
        {{"_rels/.rels", relationship("officeDocument", "xl/workbook.xml")},
         {"xl/_rels/workbook.xml.rels", relationship("worksheet", "sheet.xml")},
         {"xl/workbook.xml", "<workbook" + space
                                 + " xmlns:r='http://schemas.openxmlformats.org/officeDocument/2006/relationships'>"
                                 + "<sheets><sheet name='Items' sheetId='1' r:id='rId1'/></sheets></workbook>"},
         {sheetPath, sheetXml}},
        test::ZipMethod::Deflated);
}

/// The shop grows with the workbook, so that a search through the items for each row would show.
double importInto(int rowCount)
{
    Shop shop(rowCount);
    files::write(shop.path("items.xlsx"), workbookFor(shop.items()));
    shop.onDialog([&](QDialog& wizard) {
        test::child<QLineEdit>(wizard, "csvfilename").setText(shop.path("items.xlsx"));
        for (const char* next : {"btnReadFile", "btnPerformImport", "btnDoImport"}) {
            test::child<QAbstractButton>(wizard, next).click();
            wizard.repaint();
        }
    });
    const double taken = seconds([&] {
        TfrmSpreadsheetImport wizard(shop.context(), &shop.window());
        prompt::run(wizard);
    });
    const QVariant written = shop.context().connection.scalar(
        "SELECT COUNT(*) FROM zevVEL WHERE VEL_Brand LIKE 'Imported %' AND VEL_ReleaseDate >= '2030-01-01'");
    require(written.toInt() == rowCount, "every row is imported");
    return taken;
}

Side importOf(int rowCount)
{
    return {QString("%1 rows").arg(rowCount), [rowCount] { return importInto(rowCount); }};
}

/// Reading the workbook into cells, against inflating its sheet's XML alone into memory that is at hand, by the
/// fastest inflater there is.
Ratio measureImportRead()
{
    Shop shop(scaled(100'000));
    QByteArray sheet;
    const QString path = shop.path("items.xlsx");
    files::write(path, workbookFor(shop.items(), &sheet));
    const QByteArray packed = qCompress(sheet).sliced(6).chopped(4);

    const auto read = [&] {
        require(workbook::readFile(path).lastRow() == shop.items().recordCount(), "every row is read");
    };
    QByteArray inflated(sheet.size(), '\0');
    const std::unique_ptr<libdeflate_decompressor, decltype(&libdeflate_free_decompressor)> decompressor(
        libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
    const auto inflate = [&] {
        const libdeflate_result result = libdeflate_deflate_decompress(decompressor.get(), packed.data(), packed.size(),
                                                                       inflated.data(), inflated.size(), nullptr);
        require(result == LIBDEFLATE_SUCCESS, "the sheet inflates");
    };
    inflate();
    require(inflated == sheet, "the sheet inflates to itself");
    Ratio ratio = compare({"read", [&] { return seconds(read); }}, {"inflate", [&] { return seconds(inflate); }});
    ratio.detail += QString(", sheet %1 MB packed into %2 MB")
                        .arg(double(sheet.size()) / 1e6, 0, 'f', 1)
                        .arg(double(packed.size()) / 1e6, 0, 'f', 1);
    return ratio;
}

/// Applying the workbook's values to the items, against the same values written by bare, guarded UPDATEs.
Ratio measureImportApply()
{
    Shop shop(scaled(100'000));
    const QString path = shop.path("items.xlsx");
    files::write(path, workbookFor(shop.items()));
    const SourceTable source(workbook::readFile(path), {});
    ColumnMapping mapping(ImportFields::read(shop.context()), shop.context().settings.registry());
    mapping.setHeaders(source.headers());
    const std::optional<ImportPlan> plan = mapping.plan();
    require(plan && plan->values.size() == 5, "every column is mapped");

    QStringList columns;
    QStringList blanks;
    for (const MappedColumn& mapped : plan->values) {
        require(mapped.field.def.table.compare("zevVEL", Qt::CaseInsensitive) == 0, "the values are the attributes'");
        columns << (mapped.field.def.column.isEmpty() ? mapped.field.def.name : mapped.field.def.column);
        blanks << columns.last() + (mapped.field.def.type == FieldType::Boolean ? " = 0" : " = NULL");
    }
    BareSqlite bare(shop.databasePath());
    // So that every row changes in every round.
    const QString forget = "UPDATE zevVEL SET " + blanks.join(", ");
    const QString select = "SELECT ItemID, " + columns.join(", ") + " FROM zevVEL ORDER BY ItemID";
    const auto valuesNow = [&] {
        std::vector<std::vector<sqlite3_value*>> rows;
        const auto query = bare.prepare(select);
        while (sqlite3_step(query.get()) == SQLITE_ROW) {
            std::vector<sqlite3_value*>& row = rows.emplace_back();
            for (int column = 0; column <= columns.size(); ++column)
                row.push_back(sqlite3_value_dup(sqlite3_column_value(query.get(), column)));
        }
        return rows;
    };
    const auto release = [](std::vector<std::vector<sqlite3_value*>>& rows) {
        for (const auto& row : rows)
            std::ranges::for_each(row, sqlite3_value_free);
    };

    const int rowCount = source.recordCount();
    const auto apply = [&] {
        bare.execute(qUtf8Printable(forget));
        ItemImport import(shop.context(), source, *plan);
        return seconds([&] { require(import.apply([](int) {}).imported == rowCount, "every row is imported"); });
    };
    apply();
    auto written = valuesNow();
    require(int(written.size()) == rowCount, "every item has a row");

    // The very conditions by which the program finds that a column still holds what was read, each "?" taking the
    // old value.
    const Dialect& dialect = shop.context().connection.driver().dialect();
    QStringList guards;
    std::vector<int> guardColumns;
    for (int column = 0; column < int(columns.size()); ++column) {
        const FieldKind kind = kindOf(plan->values[column].field.def.type);
        const QString& special = kind == FieldKind::String                                  ? dialect.sameText
                                 : kind == FieldKind::Integer || kind == FieldKind::Boolean ? dialect.sameExactNumber
                                                                                            : dialect.sameValue;
        const QString& same = special.isEmpty() ? dialect.sameValue : special;
        guards << '(' + same.arg(dialect.quoted(columns[column])) + ')';
        guardColumns.insert(guardColumns.end(), same.count('?'), column);
    }
    const QString update =
        "UPDATE zevVEL SET " + columns.join(" = ?, ") + " = ? WHERE ItemID = ? AND " + guards.join(" AND ");
    const auto updateBare = [&] {
        bare.execute(qUtf8Printable(forget));
        auto read = valuesNow();
        const double time = seconds([&] {
            bare.execute("BEGIN IMMEDIATE");
            const auto statement = bare.prepare(update);
            sqlite3_stmt* row = statement.get();
            const int count = int(columns.size());
            for (std::size_t item = 0; item < written.size(); ++item) {
                for (int column = 0; column < count; ++column)
                    sqlite3_bind_value(row, column + 1, written[item][column + 1]);
                sqlite3_bind_value(row, count + 1, read[item][0]);
                for (int guard = 0; guard < int(guardColumns.size()); ++guard)
                    sqlite3_bind_value(row, count + guard + 2, read[item][guardColumns[guard] + 1]);
                sqlite3_step(row);
                sqlite3_reset(row);
                require(sqlite3_changes(bare.handle()) == 1, "the bare update finds its row");
            }
            bare.execute("COMMIT");
        });
        release(read);
        return time;
    };
    Ratio ratio = compare({"apply", apply}, {"bare updates", updateBare});
    release(written);
    return ratio;
}

const Figure importFigure("import", [] { return compare(importOf(scaled(100'000)), importOf(scaled(10'000))); });
const Figure importRead("import-read", measureImportRead);
const Figure importApply("import-apply", measureImportApply);

} // namespace
} // namespace velmark::bench

#include "workspace/import/item_import.h"

#include "platform/data/database_error.h"
#include "tests/workspace/installation.h"
#include "workspace/import/import_fields.h"
#include "workspace/import/source_table.h"
#include "workspace/import/workbook/sheet_builder.h"
#include "workspace/import/workbook/workbook.h"

namespace velmark::test {

namespace {

using Kind = DatabaseError::Kind;

class ItemImportFailure : public testing::Test, protected Installation
{
protected:
    ItemImportFailure()
    {
        launch();
        const ImportFields fields = ImportFields::read(context());
        const auto field = [&](const QString& name) {
            return *std::ranges::find(fields.offered, name, [](const ImportField& f) { return f.def.name; });
        };
        workbook::SheetBuilder sheet(workbook::defaultMemoryLimit);
        sheet.addText({.row = 0, .column = 0}, u"ALU");
        sheet.addText({.row = 0, .column = 1}, u"Brand");
        sheet.addText({.row = 1, .column = 0}, u"A-1");
        sheet.addText({.row = 1, .column = 1}, u"Forge");
        source = SourceTable(sheet.finish(), {});
        plan = {{0, "ALU", field("ALU")}, {{1, "Brand", field("VEL_Brand")}}, fields.description};
    }

    SourceTable source;
    ImportPlan plan;
};

TEST_F(ItemImportFailure, AFailureOfTheDatabaseKeepsItsKind)
{
    ItemImport import(context(), source, plan);
    context().connection.close();
    try {
        import.apply([](int){});
        FAIL() << "The import went on without a connection.";
    } catch (const DatabaseError& failure) {
        EXPECT_EQ(failure.kind(), Kind::ConnectionLost);
        EXPECT_TRUE(failure.message().endsWith("Nothing was imported.")) << failure.message();
    }
    context().connection.open();
    EXPECT_EQ(database.scalar("SELECT VEL_Brand FROM zevVEL WHERE ItemID = 1"), "Acme");
}

/// Rows of a code and a brand under the titles; a brand that begins with "#" is a formula's error.
SourceTable sourceOf(std::initializer_list<std::pair<const char16_t*, const char16_t*>> rows)
{
    workbook::SheetBuilder sheet(workbook::defaultMemoryLimit);
    sheet.addText({.row = 0, .column = 0}, u"ALU");
    sheet.addText({.row = 0, .column = 1}, u"Brand");
    int row = 0;
    for (const auto& [code, brand] : rows) {
        sheet.addText({.row = ++row, .column = 0}, QStringView(code));
        if (brand[0] == u'#')
            sheet.addError({.row = row, .column = 1}, QStringView(brand));
        else
            sheet.addText({.row = row, .column = 1}, QStringView(brand));
    }
    return {sheet.finish(), {}};
}

TEST_F(ItemImportFailure, TellsTheFirstFailingRecordAndLetsAnItemsLastRecordWin)
{
    source = sourceOf({{u"C-3", u"#REF!"}, {u"A-1", u"#N/A"}});
    try {
        ItemImport(context(), source, plan).apply([](int) {});
        FAIL() << "The errors were imported.";
    } catch (const Error& failure) {
        EXPECT_TRUE(failure.message().startsWith("Row 2, column B (Brand): The cell holds the error #REF!"))
            << failure.message();
    }

    source = sourceOf({{u"A-1", u"First"}, {u"C-3", u"Capped"}, {u"A-1", u"Second"}});
    EXPECT_EQ(ItemImport(context(), source, plan).apply([](int) {}).imported, 3);
    EXPECT_EQ(database.rows("SELECT VEL_Brand FROM zevVEL WHERE ItemID IN (1, 3) ORDER BY ItemID"),
              (QStringList{"Second", "Capped"}));
}

} // namespace

} // namespace velmark::test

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

} // namespace

} // namespace velmark::test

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

/// More records than are prepared at once, and than one thread takes, each beside an item in another order.
TEST_F(ItemImportFailure, ManyRecordsAreWrittenAsEachAloneWouldBe)
{
    constexpr int last = 20'005;
    database.execute(QString("WITH RECURSIVE n(i) AS (SELECT 6 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                             "INSERT INTO Item (ItemNum, ALU, Desc1, Price, DepartmentID, CategoryID) "
                             "SELECT i, 'N-' || i, 'Nail', 1, 1, 1 FROM n")
                         .arg(last));
    database.execute("INSERT INTO " + attributes() + " (ItemID) SELECT ItemNum FROM Item WHERE ItemNum > 5");

    workbook::SheetBuilder sheet(workbook::defaultMemoryLimit);
    const QStringList titles{"ALU", "Brand", "Web Price", "Rating", "Release Date", "Web Item"};
    for (int column = 0; column < titles.size(); ++column)
        sheet.addText({.row = 0, .column = column}, titles[column]);
    int row = 0;
    const auto addRecord = [&](int item, const QString& brand) {
        const QDate released = QDate(2030, 1, 1).addDays(item % 365);
        sheet.addText({.row = ++row, .column = 0}, QString("N-%1").arg(item));
        sheet.addText({.row = row, .column = 1}, brand);
        sheet.addNumber({.row = row, .column = 2}, item + 0.25);
        sheet.addNumber({.row = row, .column = 3}, item % 5);
        if (item % 2 == 0)
            sheet.addDate({.row = row, .column = 4}, QDateTime(released, QTime(0, 0), Qt::UTC));
        else
            sheet.addText({.row = row, .column = 4}, released.toString(Qt::ISODate));
        sheet.addBoolean({.row = row, .column = 5}, item % 3 == 0);
    };
    for (int item = last; item > 5; --item)
        addRecord(item, QString("Brand %1").arg(item));
    // The last record of an item wins, wherever the records lie.
    addRecord(6, "Last");
    source = SourceTable(sheet.finish(), {});

    const ImportFields fields = ImportFields::read(context());
    const auto mapped = [&](int column, const QString& name) {
        return MappedColumn{column, titles[column],
                            *std::ranges::find(fields.offered, name, [](const ImportField& f) { return f.def.name; })};
    };
    plan.values = {mapped(1, "VEL_Brand"), mapped(2, "VEL_WebPrice"), mapped(3, "VEL_Rating"),
                   mapped(4, "VEL_ReleaseDate"), mapped(5, "WebItem")};
    int shown = 0;
    const ImportResult result = ItemImport(context(), source, plan).apply([&](int done) { shown = done; });
    EXPECT_EQ(result.imported, row);
    EXPECT_EQ(shown, row);

    EXPECT_EQ(
        database.scalar("SELECT COUNT(*) FROM " + attributes()
                        + " WHERE ItemID > 5 AND VEL_Brand = CASE ItemID WHEN 6 THEN 'Last' ELSE 'Brand ' || ItemID "
                          "END AND VEL_WebPrice = ItemID + 0.25 AND VEL_Rating = ItemID % 5 AND "
                          "date(VEL_ReleaseDate) = date('2030-01-01', '+' || (ItemID % 365) || ' days') AND "
                          "WebItem = (ItemID % 3 = 0)"),
        last - 5);
}

} // namespace

} // namespace velmark::test

#include "platform/system/switches.h"
#include "tests/workspace/installation.h"
#include "workspace/import/form_spreadsheet_import.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTreeWidget>

namespace velmark::test {
namespace {

/// Each row as its cells between bars.
QStringList rowsOf(const QAbstractItemModel& model)
{
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model.columnCount(); ++column)
            cells << model.index(row, column).data().toString();
        rows << cells.join('|');
    }
    return rows;
}

/// The shop, with two codes that look like numbers, and its import wizard.
class Importing : protected Installation
{
protected:
    explicit Importing(Engine engine = Engine::Sqlite)
        : Installation(engine)
    {
        switches::setArguments({"-devel"});
        if (engine == Engine::MariaDb) {
            // Only some edition codes offer the import.
            editConfiguration("CODE=\"TESTSHOP\"", "CODE=\"RMHTEST\"");
            setEdition("RMHTEST", database.connectionString());
        }
        database.execute("UPDATE Item SET ALU = '007' WHERE ItemNum = 2");
        database.execute("UPDATE Item SET ALU = '4006381333931' WHERE ItemNum = 3");
    }

    void inWizard(const std::function<void()>& steps)
    {
        user.expectDialog<TfrmSpreadsheetImport>([&](QDialog& dialog) {
            wizard = &dialog;
            steps();
        });
        choose("mnuSpreadsheetImport");
        user.verify();
    }

    void read(const QString& fixture, bool titles = true, bool direct = true)
    {
        user.expectChoice(sourcePath("tests/workspace/import/fixtures/" + fixture));
        click(*wizard, "btnBrowse");
        child<QCheckBox>(*wizard, "chkReadColumnsTitles").setChecked(titles);
        child<QCheckBox>(*wizard, "chkUseDirectAccess").setChecked(direct);
        advance("btnReadFile");
    }

    void map(int column, const QString& displayName)
    {
        columns().setCurrentItem(columns().topLevelItem(column));
        ASSERT_GE(combo().findText(displayName), 0) << displayName;
        combo().setCurrentText(displayName);
    }

    void advance(const QString& button)
    {
        click(*wizard, button);
        showAndActivate(*wizard);
    }

    /// From the preview on. A message that is to follow the question is given as its caption and text.
    void proceed(const QString& caption = {}, const QString& text = {})
    {
        user.expectMessage("Proceed with Import?", "modified as per the preview", QMessageBox::Yes);
        if (!text.isEmpty())
            user.expectMessage(caption, text);
        advance("btnDoImport");
    }

    QString label(const QString& name) { return labelText(*wizard, name); }
    QTreeWidget& columns() { return child<QTreeWidget>(*wizard, "lstFields"); }
    QComboBox& combo() { return child<QComboBox>(*wizard, "cmbPosFields"); }
    QAbstractItemModel& preview() { return *child<QTableView>(*wizard, "lstPreview").model(); }

    QDialog* wizard = nullptr;
};

class ImportWizard : public testing::Test, protected Importing
{
};

class ImportOfEitherFormat : public testing::TestWithParam<std::tuple<Engine, std::string, bool>>, protected Importing
{
protected:
    ImportOfEitherFormat()
        : Importing(std::get<Engine>(GetParam()))
    {}
};

INSTANTIATE_TEST_SUITE_P(, ImportOfEitherFormat,
                         testing::Combine(bothEngines(), testing::Values("items.xls", "items.xlsx"), testing::Bool()));

TEST_P(ImportOfEitherFormat, GivesTheSameItems)
{
    launch();
    inWizard([&] {
        read(QString::fromStdString(std::get<std::string>(GetParam())), true, std::get<bool>(GetParam()));
        EXPECT_EQ(
            rowsOf(*columns().model()),
            (QStringList{"alu|Item Lookup Code", "2024| - No Mapping -", "Column C| - No Mapping -", "BRAND|Brand",
                         "Web Price|Web Price", "Rating|Rating", "Release Date|Release Date", "Web Item|Web Item",
                         "ItemID| - No Mapping -", "ItemNum| - No Mapping -", "Price|Price"}));
        advance("btnPerformImport");
        EXPECT_EQ(preview().headerData(3, Qt::Horizontal).toString(), "New Brand");
        const QStringList rows = rowsOf(preview());
        EXPECT_TRUE(rows.value(0).startsWith("a-1|Anvil|Acme|Crème|49.99|49.9905|3|4|2024-05-01 14:30:00|2024-03-31|"))
            << rows.value(0);
        EXPECT_EQ(rows.value(3), "Z-9|Unknown Item||||||||||||");
        EXPECT_EQ(stored("VEL_Brand").first(), "Acme");

        proceed();
        EXPECT_EQ(label("lblTitle"), "Import Complete!");
        EXPECT_EQ(label("lblImportStats"), "6 total records. 4 imported successfully, 2 failed.");
        click(*wizard, "btnCloseImport");
    });
    EXPECT_EQ(stored("ItemID, VEL_Brand, VEL_WebPrice, VEL_Rating, SUBSTR(VEL_ReleaseDate, 1, 10), WebItem + 0"),
              (QStringList{"1|Crème|49.99|4|2024-03-31|0", "2|Bond|1.25|NULL|NULL|1", "3||0|5|2023-12-01|1",
                           "4|NULL|15|1|NULL|0", "5|" + QString("Zenit").repeated(10) + "|899|4|2025-01-31|0"}));
    // SQLite's column is a DATE, and MariaDB's a DATETIME.
    const bool onSqlite = std::get<Engine>(GetParam()) == Engine::Sqlite;
    EXPECT_EQ(stored("VEL_ReleaseDate").first(), onSqlite ? "2024-03-31" : "2024-03-31 00:00:00");
    EXPECT_EQ(database.rows("SELECT ItemNum, CAST(Price * 100 AS INTEGER) FROM Item ORDER BY ItemNum"),
              (QStringList{"1|5550", "2|75", "3|1200", "4|1500", "5|90000"}));
}

TEST_F(ImportWizard, RemembersOptionsAndMappingsAndNeedsTheLookupCode)
{
    launch();
    inWizard([&] {
        read("untitled.xlsx", false, false);
        map(0, "Brand");
        press(Qt::Key_Up);
        press(Qt::Key_Down);
        EXPECT_EQ(columns().currentIndex().row(), 1);
        EXPECT_EQ(combo().geometry(), columns().visualRect(columns().model()->index(1, 1)));
        user.expectMessage("Cannot Import", "Cannot Import Data without Item Lookup Code being mapped");
        advance("btnPerformImport");
        map(1, "Item Lookup Code");
        map(2, "Rating");
        advance("btnPerformImport");
        user.expectMessage("Proceed with Import?", "continue?", QMessageBox::No);
        advance("btnDoImport");
    });
    EXPECT_EQ(stored("VEL_Brand").first(), "Acme");

    inWizard([&] {
        advance("btnReadFile");
        EXPECT_EQ(rowsOf(*columns().model()), (QStringList{"Column A|Brand", "Column B|Item Lookup Code",
                                                           "Column C|Rating", "Column D| - No Mapping -"}));
        map(2, " - No Mapping -");
        advance("btnPerformImport");
        proceed();
        // Rows without a first cell are not read in this mode, and the last of them is not even counted.
        EXPECT_EQ(label("lblImportStats"), "3 total records. 1 imported successfully, 2 failed.");
    });
    EXPECT_EQ(stored("VEL_Brand").first(), "One");
    EXPECT_EQ(context().settings.registry().keys("ImportMappings"), (QStringList{"Column A", "Column B"}));
}

TEST_F(ImportWizard, FindsTheItemsByTheGridsTitleOfTheirCodeAsWellAsByTheMappingSavedForIt)
{
    UserSettings("REPROv9").registry().writeString("ImportMappings", "Column B", "ALU");
    launch();
    inWizard([&] {
        read("from_grid.xlsx");
        EXPECT_EQ(rowsOf(*columns().model()),
                  (QStringList{"Item Lookup Code|Item Lookup Code", "Description|Description", "Brand|Brand"}));
        advance("btnPerformImport");
        EXPECT_EQ(rowsOf(preview()).first(), "A-1|Anvil|Anvil|Anvil|Acme|Forged");
        proceed();
    });
    EXPECT_EQ(stored("VEL_Brand"), (QStringList{"Forged", "Bond", "Éclat", "NULL", "Zenit"}));
    inWizard([&] {
        read("untitled.xlsx", false);
        EXPECT_EQ(rowsOf(*columns().model()).at(1), "Column B|Item Lookup Code");
    });
}

TEST_F(ImportWizard, WritesNothingWhenACellOrTheDatabaseFails)
{
    database.execute("UPDATE Item SET ALU = CHAR(64 + ItemNum) || '-' || ItemNum");
    database.execute("CREATE TRIGGER NoThree BEFORE UPDATE ON zevVEL WHEN NEW.VEL_Brand = 'Three' "
                     "BEGIN SELECT RAISE(ABORT, 'not that brand'); END");
    launch();
    const QStringList before = stored("*");
    const std::tuple<int, QString, QString> cases[] = {
        {2, "Rating", "Row 3, column C (Column C): 'many' cannot be stored"},
        {3, "Theme", "Row 2, column D (Column D): The cell holds the error #N/A"},
        {0, "Brand", "Row 3: not that brand"}};
    inWizard([&] {
        for (const auto& [column, field, message] : cases) {
            read("untitled.xlsx", false);
            for (const int other : {0, 2, 3})
                map(other, other == column ? field : " - No Mapping -");
            map(1, "Item Lookup Code");
            advance("btnPerformImport");
            proceed({}, message);
            EXPECT_EQ(label("lblTitle"), "Import Preview");
            EXPECT_EQ(stored("*"), before);
            advance("btnBackFromPreview");
        }
    });
}

TEST_F(ImportWizard, CountsAnItemThatSomeoneElseChangedAsFailed)
{
    database.execute("CREATE TRIGGER Till AFTER UPDATE ON zevVEL WHEN NEW.ItemID = 1 "
                     "BEGIN UPDATE zevVEL SET VEL_Brand = 'Theirs' WHERE ItemID = 2; END");
    launch();
    inWizard([&] {
        read("items.xlsx");
        advance("btnPerformImport");
        proceed("Import Completed Partially", "1 of the records");
        EXPECT_EQ(label("lblImportStats"), "6 total records. 3 imported successfully, 3 failed.");
    });
    EXPECT_EQ(stored("VEL_Brand, VEL_WebPrice").at(1), "Theirs|0.45");
}

TEST_F(ImportWizard, PrefersTheExactCodeAndPointsOutASharedOne)
{
    database.execute("UPDATE Item SET ALU = CASE ItemNum WHEN 4 THEN 'a-1' WHEN 5 THEN '007' ELSE ALU END");
    launch();
    inWizard([&] {
        read("items.xlsx");
        map(6, " - No Mapping -");
        advance("btnPerformImport");
        EXPECT_EQ(preview().index(0, 1).data().toString(), "Cap");
        EXPECT_EQ(preview().index(1, 1).data().toString(), "Bolt (shared code)");
        EXPECT_TRUE(child(*wizard, "lblSharedCodes").isVisible());
        proceed();
    });
    EXPECT_EQ(stored("VEL_Brand"), (QStringList{"Acme", "Bond", "", "Crème", "Zenit"}));
}

TEST_F(ImportWizard, NeverWritesALookupCodeThatIsTheKey)
{
    editConfiguration("TYPE=\"SKU\" NAME=\"ALU\"", "TYPE=\"SKU\" NAME=\"ItemNum\"");
    launch();
    inWizard([&] {
        read("untitled.xlsx", false);
        map(0, "Brand");
        map(2, "Item Lookup Code");
        map(3, "Item Lookup Code");
        advance("btnPerformImport");
        EXPECT_EQ(rowsOf(preview()).first(), "1|Anvil|Acme|One");
        proceed();
    });
    EXPECT_EQ(stored("VEL_Brand").first(), "One");
}

TEST_F(ImportWizard, LeavesPendingEditsOfTheItemListPending)
{
    launch();
    enter("A-1", "VEL_WebPrice", "7");
    inWizard([&] {
        read("items.xls");
        advance("btnPerformImport");
        proceed();
    });
    EXPECT_EQ(stored("VEL_Brand, VEL_WebPrice").first(), "Crème|49.99");
    commit();
    EXPECT_EQ(stored("VEL_Brand, VEL_WebPrice").first(), "Crème|7");
}

TEST_F(ImportWizard, SurvivesFilesThatAreNoUse)
{
    launch();
    inWizard([&] {
        for (const char* file : {"missing.xls", "encrypted.xlsx", "bomb.xlsx", "make_fixtures.py"}) {
            child<QLineEdit>(*wizard, "csvfilename")
                .setText(sourcePath("tests/workspace/import/fixtures/") + '/' + file);
            user.expectMessage({}, "Error while opening Excel file.");
            advance("btnReadFile");
            EXPECT_EQ(label("lblTitle"), "Select Source Spreadsheet");
        }
        read("far_corner.xlsx");
        ASSERT_EQ(columns().topLevelItemCount(), 16384);
        EXPECT_EQ(columns().topLevelItem(16383)->text(0), "Column XFD");
        map(16383, "Item Lookup Code");
        advance("btnPerformImport");
        EXPECT_EQ(preview().index(1048574, 0).data().toString(), "corner");
        proceed();
        EXPECT_EQ(label("lblImportStats"), "1048575 total records. 0 imported successfully, 1048575 failed.");
    });
}

} // namespace
} // namespace velmark::test

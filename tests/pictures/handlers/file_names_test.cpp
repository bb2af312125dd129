#include "tests/pictures/handlers/product_pictures.h"

namespace velmark::test {
namespace {

/// A handler that keeps pictures as files named after the item, with two items whose names come out the same.
struct FileNamingProduct
{
    std::string name;
    QString edition;
    PictureHandlerKind handler;
    QStringList statements;
    QString itemQuery;
    std::vector<TableKey> keys;
    /// The field and table of the item's key, and the table of its notes.
    QString keyField;
    QString itemTable;
    /// The file that each item names, in the order of the items.
    QString namedFiles;

    friend void PrintTo(const FileNamingProduct& product, std::ostream* out) { *out << product.name; }
};

const FileNamingProduct products[] = {
    {"Rms",
     "RMSSO",
     PictureHandlerKind::Rms,
     {"CREATE TABLE Item (ID %KEY%, ItemLookupCode TEXT, Description TEXT, PictureName TEXT, Notes TEXT)",
      "CREATE TABLE Attributes (ItemID %KEY%)",
      "INSERT INTO Item VALUES (1, 'A1', 'Oak Chair', NULL, NULL), (2, 'A2', 'OAK CHAIR', NULL, NULL)",
      "INSERT INTO Attributes VALUES (1), (2)"},
     "SELECT a.ItemID, i.ItemLookupCode, i.Description, i.PictureName, i.Notes FROM Attributes a "
     "JOIN Item i ON i.ID = a.ItemID ORDER BY a.ItemID",
     {{"Attributes", {{"ItemID", "ItemID"}}}, {"Item", {{"ID", "ItemID"}}}},
     "ItemID",
     "Item",
     "SELECT PictureName FROM Item ORDER BY ID"},
    // Every edition that has no handler of its own takes that of RMS.
    {"RetailPro",
     "REPROv9",
     PictureHandlerKind::Rms,
     {"CREATE TABLE Item (ID %KEY%, Code TEXT, Description TEXT, PictureName TEXT, Notes TEXT)",
      "INSERT INTO Item VALUES (1, 'A1', 'Oak Chair', NULL, NULL), (2, 'A2', 'OAK CHAIR', NULL, NULL)"},
     "SELECT * FROM Item ORDER BY ID",
     {},
     "ID",
     "Item",
     "SELECT PictureName FROM Item ORDER BY ID"},
    {"Unify",
     "UNIFY",
     PictureHandlerKind::Unify,
     {"CREATE TABLE Item (ID %KEY%, Code TEXT, Description TEXT, PhotoID INT, Notes TEXT)",
      "INSERT INTO Item VALUES (1, 'A1', 'Oak Chair', 0, NULL), (2, 'A2', 'OAK CHAIR', 0, NULL)",
      "CREATE TABLE Brisklane_Images (ID BIGINT DEFAULT -1, filename TEXT, filepath TEXT, LastModified BIGINT)",
      "CREATE TRIGGER numbering AFTER INSERT ON Brisklane_Images "
      "BEGIN UPDATE Brisklane_Images SET ID = 100 + rowid WHERE ID = -1; END"},
     "SELECT * FROM Item ORDER BY ID",
     {},
     "ID",
     "Item",
     "SELECT b.filename FROM Item i LEFT JOIN Brisklane_Images b ON b.ID = i.PhotoID ORDER BY i.ID"},
    // Its picture rows are written at once, so that the database knows every name.
    {"Cre",
     "PACRE",
     PictureHandlerKind::Cre,
     {"CREATE TABLE Inventory (ID %KEY%, Code TEXT, ItemNum TEXT, Description TEXT, Notes TEXT)",
      "INSERT INTO Inventory VALUES (1, 'A1', 'A1', 'Oak Chair', NULL), (2, 'A2', 'A2', 'OAK CHAIR', NULL)",
      "CREATE TABLE User_Defined (ud_id TEXT, Description TEXT, type INT, Store_ID INT)",
      "INSERT INTO User_Defined VALUES ('TALVERN', 'BRISKLANEENABLED', 1, 1001)",
      "CREATE TABLE Inventory_Image (ID INT, ItemNum TEXT, Store_ID INT, Position INT, ImageLocation TEXT)"},
     "SELECT * FROM Inventory ORDER BY ID",
     {},
     "ID",
     "Inventory",
     "SELECT ImageLocation FROM Inventory_Image ORDER BY ItemNum"},
};

enum class Hiding { ByFilter, ByStatusFilter };

class HiddenPendingPicture : public ProductPictures,
                             public testing::WithParamInterface<std::tuple<FileNamingProduct, Hiding>>
{
protected:
    HiddenPendingPicture()
    {
        run(product.statements);
        if (!product.keys.empty())
            fields.primaryKey = product.keyField;
        for (const TableKey& key : product.keys)
            items.defineKey(key);
        openPanel(product.edition, {product.handler}, product.itemQuery);
    }

    /// The second item's notes are kept out by the till's.
    void makeSecondItemConflict()
    {
        items.moveTo(1);
        items.edit();
        items["Notes"].setValue("ours");
        items.post();
        run({"UPDATE " + product.itemTable + " SET Notes = 'theirs' WHERE ID = 2"});
        ASSERT_EQ(items.updateBatch().conflicts, 1);
        items.first();
    }

    QStringList namedFiles() { return database.rows(product.namedFiles).replaceInStrings(pictureDirectory(), ""); }

    const FileNamingProduct& product = std::get<0>(GetParam());
    const Hiding hiding = std::get<1>(GetParam());
};

TEST_P(HiddenPendingPicture, KeepsItsFile)
{
    if (hiding == Hiding::ByStatusFilter)
        makeSecondItemConflict();
    ASSERT_TRUE(panel->setItemPicture(red, velForbidSourceFilename));
    if (hiding == Hiding::ByFilter)
        items.setFilter(product.keyField + " = 2");
    else
        items.setStatusFilter(DataSet::StatusFilter::Conflicting);
    ASSERT_EQ(items.recordCount(), 1);
    ASSERT_EQ(items[product.keyField].asInteger(), 2);

    ASSERT_TRUE(panel->setItemPicture(green, velForbidSourceFilename));
    EXPECT_EQ(colourOf(QImage(pictureDirectory() + "oak-chair.jpg")), "red") << "the hidden item's file was replaced";
    EXPECT_EQ(colourOf(QImage(pictureDirectory() + "oak-chair1.jpg")), "green");

    items.setFilter({});
    items.setStatusFilter(DataSet::StatusFilter::None);
    EXPECT_EQ(items.updateBatch().conflicts, 0);
    EXPECT_EQ(namedFiles(), QStringList({"oak-chair.jpg", "oak-chair1.jpg"}));
}

std::string caseName(const testing::TestParamInfo<HiddenPendingPicture::ParamType>& info)
{
    const Hiding hiding = std::get<1>(info.param);
    return std::get<0>(info.param).name + (hiding == Hiding::ByFilter ? "ByFilter" : "ByStatusFilter");
}

INSTANTIATE_TEST_SUITE_P(, HiddenPendingPicture,
                         testing::Combine(testing::ValuesIn(products),
                                          testing::Values(Hiding::ByFilter, Hiding::ByStatusFilter)),
                         caseName);

} // namespace
} // namespace velmark::test

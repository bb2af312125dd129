#include "tests/workspace/installation.h"

#include "platform/system/files.h"
#include "platform/system/folders.h"

#include <QHeaderView>
#include <QLabel>

namespace velmark::test {

namespace {

constexpr char mariaDbEdition[] = R"(
    <EDITION CODE="TESTSHOP" NAME="Test Shop">
      <VEL NAME="briskorb_veltable"/>
      <REMOTE NAME="Item" KEY="ItemNum"/>
      <COLUMN TYPE="SKU" NAME="ALU"/>
      <COLUMN TYPE="DESCRIPTION" NAME="Desc1"/>
      <FIELDS><FIELD>briskorb_veltable.ItemID</FIELD></FIELDS>
      <NAVIGATION TYPE="NATIVE" NAME="DEPARTMENT" TABLE="Department" FOREIGNKEY="DepartmentID"/>
      <NAVIGATION TYPE="NATIVE" NAME="CATEGORY" TABLE="Category" FOREIGNKEY="CategoryID"/>
      <NAVIGATION TYPE="WEB" NAME="DEPARTMENT" TABLE="Brisklane_WebDepartment" FOREIGNKEY="WebDepartmentID"/>
      <NAVIGATION TYPE="WEB" NAME="CATEGORY" TABLE="Brisklane_WebCategory" FOREIGNKEY="WebCategoryID"/>
    </EDITION>)";

} // namespace

Installation::Installation(Engine engine)
    : database(engine, engine == Engine::MariaDb ? "ordorite" : "shop")
    , m_configuration(QString::fromUtf8(files::read(sourcePath("assets/VEL.xml"))))
{
    if (engine == Engine::MariaDb)
        editConfiguration("<EDITIONS>", QString("<EDITIONS>") + mariaDbEdition);
    createShop();
    setEdition(engine == Engine::MariaDb ? "TESTSHOP" : "REPROv9", database.connectionString());
}

Installation::~Installation() = default;

QString Installation::attributes() const
{
    return database.engine() == Engine::Sqlite ? "zevVEL" : "briskorb_veltable";
}

void Installation::createShop()
{
    const bool onSqlite = database.engine() == Engine::Sqlite;
    if (!onSqlite) {
        database.execute("CREATE TABLE Item (ItemNum int PRIMARY KEY, ALU varchar(25), Desc1 varchar(60), "
                         "Price decimal(10, 2), DepartmentID int, CategoryID int)");
        database.execute("CREATE TABLE Department (ID %KEY%, Name varchar(30) UNIQUE, Code varchar(17))");
        database.execute("CREATE TABLE Category (ID %KEY%, Name varchar(30), Code varchar(17), DepartmentID int)");
    }
    TblAppDebugger debugger("Test Shop", {}, false);
    TBriskSyncDAOBase dao({}, debugger);
    dao.AutoInitialize = true;
    dao.reconfigure(database.connection());
    dao.CreateSyncDatabaseTables({}, {}, false, false);

    if (!onSqlite) {
        database.execute("ALTER TABLE briskorb_veltable ADD IF NOT EXISTS VEL_Brand varchar(50), "
                         "ADD IF NOT EXISTS VEL_WebPrice double, ADD IF NOT EXISTS VEL_ReleaseDate datetime, "
                         "ADD IF NOT EXISTS VEL_Rating int, ADD IF NOT EXISTS WebItem bit NOT NULL DEFAULT 0");
    }

    const QString web = onSqlite ? "zevWeb" : "Brisklane_Web";
    const QStringList statements{
        "INSERT INTO Department (ID, Name) VALUES (1, 'Tools'), (2, 'Clothes')",
        "INSERT INTO Category (ID, Name, DepartmentID) VALUES (1, 'Heavy', 1), (2, 'Small', 1), (3, 'Hats', 2)",
        "INSERT INTO " + web + "Department (ID, Name, Code) VALUES (1, 'Home', 'H'), (2, 'Garden', 'G')",
        "INSERT INTO " + web
            + "Category (ID, Name, Code, DepartmentID) VALUES (1, 'Kitchen', 'K', 1), (2, 'Sheds', 'S', 2)",
        R"(INSERT INTO Item (ItemNum, ALU, Desc1, Price, DepartmentID, CategoryID) VALUES
           (1, 'A-1', 'Anvil', 50, 1, 1), (2, 'B-2', 'Bolt', 0.5, 1, 2), (3, 'C-3', 'Cap', 12, 2, 3),
           (4, 'D-4', 'Cap', 15, 2, 3), (5, 'E-5', 'Engine', 900, 0, 0))",
        "INSERT INTO " + attributes()
            + R"( (ItemID, VEL_Brand, VEL_WebPrice, VEL_Rating, VEL_ReleaseDate, WebItem) VALUES
           (1, 'Acme', 49.99, 3, '2024-05-01 14:30:00', 1), (2, 'Acme', 0.45, NULL, NULL, 0),
           (3, 'Éclat', NULL, 5, NULL, 0), (4, NULL, 15, 1, NULL, 0), (5, 'Zenit', 899, 4, '2025-01-31', 0))"};
    for (const QString& statement : statements)
        database.execute(statement);
}

void Installation::setEdition(const QString& code, const QString& connectionString)
{
    UserSettings::installationFile().writeString("Settings", "EditionCode", code);
    TBriskDBConnection connection;
    TBriskDBWizard keeper(connection, nullptr);
    keeper.setAppname(editionInUse::connectionName(codeTraits(code), {}));
    keeper.SaveConnectionString(connectionString);

    UserSettings(code).registry().writeBool("Settings", "ShowTipOfDay", false);
    showColumns({"Price", "VEL_Brand", "VEL_Rating", "VEL_ReleaseDate", "VEL_WebPrice", "WebItem"});
}

void Installation::editConfiguration(const QString& piece, const QString& replacement)
{
    const qsizetype start = m_configuration.indexOf(piece);
    ASSERT_GE(start, 0) << piece;
    m_configuration.replace(start, piece.size(), replacement);
}

void Installation::showColumns(const QStringList& fieldNames)
{
    UserSettings settings(UserSettings::installationFile().readString("Settings", "EditionCode"));
    SettingsStore::Entries entries;
    for (const QString& name : fieldNames)
        entries.append({name, "1"});
    settings.FieldFile().replaceSection(settings.addEditionSuffix("Enabled"), entries);
}

bool Installation::createWindow()
{
    m_window.reset();
    m_context.reset();
    files::write(folders::program() + "/VEL.config", m_configuration.toUtf8());
    m_context = AppContext::create("any key opens a plain configuration");
    if (m_context)
        m_window = std::make_unique<TfrmMain>(*m_context);
    return m_window != nullptr;
}

void Installation::launch()
{
    if (!createWindow() || !m_window->start())
        throw std::runtime_error("The program did not start");
    showAndActivate(*m_window);
}

void Installation::quit()
{
    EXPECT_TRUE(m_window->close());
    m_window.reset();
    m_context.reset();
}

void Installation::goTo(const QString& code, const QString& fieldName)
{
    ASSERT_TRUE(items().locate(context().config().SKUField, code)) << code;
    ASSERT_GE(grid().positionOf(fieldName), 0) << fieldName;
    grid().setSelectedIndex(grid().positionOf(fieldName));
    grid().setFocus();
}

void Installation::enter(const QString& code, const QString& fieldName, const QString& text)
{
    goTo(code, fieldName);
    type(text);
    if (QApplication::focusWidget() != &grid())
        press(Qt::Key_Return);
    QApplication::processEvents();
}

void Installation::clickTitle(const QString& fieldName)
{
    QHeaderView* titles = grid().horizontalHeader();
    const int section = titles->logicalIndex(grid().positionOf(fieldName));
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, QPoint(titles->sectionViewportPosition(section) + 15, 5));
}

void Installation::commit()
{
    user.expectMessage("Pending Updates", "Pending updates have been applied successfully!");
    choose("btnCommitChanges");
    user.verify();
}

QStringList Installation::shown(const QString& fieldName)
{
    const QAbstractItemModel& model = *grid().model();
    const int column = grid().horizontalHeader()->logicalIndex(grid().positionOf(fieldName));
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts.append(model.index(row, column).data().toString());
    return texts;
}

QStringList Installation::shownFields()
{
    QStringList names;
    for (const GridColumn& column : grid().columns())
        names.append(column.fieldName);
    return names;
}

QStringList Installation::stored(const QString& column)
{
    return database.rows("SELECT " + column + " FROM " + attributes() + " ORDER BY ItemID");
}

QString Installation::statusText(const QString& panelName)
{
    return child<QLabel>(*m_window, panelName).text();
}

} // namespace velmark::test

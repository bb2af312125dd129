#include "scripts/sample/sample_shop.h"

#include "dao/connection/briskdbwizard.h"
#include "dao/unit_sync_dao_base.h"
#include "platform/data/connection_string.h"
#include "platform/system/files.h"
#include "workspace/edition/edition_in_use.h"
#include "workspace/edition/user_settings.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

namespace velmark::sample {

namespace {

/// A price, rounded down to a whole cent.
double percentOf(int cents, int percent)
{
    const int wholeCents = cents * percent / 100;
    return wholeCents / 100.0;
}

constexpr char editionCode[] = "REPROv9";
constexpr char instanceName[] = "Sample Shop";

struct Category
{
    QString department;
    QString name;
    QString webDepartment;
    QString webName;
    QStringList products;
    int usualPrice;
};

const QList<Category>& categories()
{
    static const QList<Category> all{
        {"Clothing", "Jackets", "Wear", "Coats & Jackets", {"Rain Jacket", "Down Parka", "Fleece", "Gilet"}, 110},
        {"Clothing", "Trousers", "Wear", "Trousers & Shorts", {"Hiking Trousers", "Trail Shorts", "Leggings"}, 55},
        {"Clothing", "Accessories", "Wear", "Hats & Gloves", {"Beanie", "Sun Hat", "Gloves", "Wool Socks"}, 18},
        {"Footwear", "Boots", "Wear", "Boots & Shoes", {"Walking Boots", "Snow Boots", "Wellingtons"}, 120},
        {"Footwear", "Shoes", "Wear", "Boots & Shoes", {"Trail Shoes", "Sandals", "Approach Shoes"}, 80},
        {"Camping", "Tents", "Camp", "Shelter", {"Dome Tent", "Tunnel Tent", "Tarp", "Bivvy Bag"}, 210},
        {"Camping", "Sleeping", "Camp", "Sleep", {"Sleeping Bag", "Air Mat", "Camp Pillow", "Hammock"}, 70},
        {"Camping", "Cooking", "Camp", "Eat & Drink", {"Gas Stove", "Kettle", "Cook Set", "Café Press", "Flask"}, 32},
        {"Equipment", "Packs", "Explore", "Bags & Packs", {"Daypack", "Rucksack", "Duffel", "Dry Bag"}, 65},
        {"Equipment", "Lighting", "Explore", "Lights", {"Head Torch", "Lantern", "Bike Light"}, 28},
        {"Equipment", "Navigation", "Explore", "Maps & Tools", {"Compass", "Map Case", "Binoculars"}, 36},
    };
    return all;
}

const QStringList brands{"Alder & Finch", "Brackenfell", "Corrie", "Fjällvind", "Highmoor", "O'Rourke's", "Tarnway"};
const QStringList ranges{"Alpine", "Cairn", "Estuary", "Glen", "Harbour", "Lowland", "Ridge", "Summit", "Torrent"};
const QStringList colours{"Black", "Crimson", "Navy", "Olive", "Orange", "Plum", "Teal"};
const QStringList themes{"Spring", "Summer", "Autumn", "Winter", "All year"};
const QStringList leadTimes{"In stock", "2-3 days", "1 week", "2 weeks"};

/// The key of the row with this name, and with this department when one is given; the row is added when missing.
qint64 keyOf(Connection& shop, const QString& table, const QString& name, const QVariant& department = {})
{
    const bool isCategory = department.isValid();
    const Parameters values{{"name", name}, {"code", name.left(3).toUpper()}, {"department", department}};
    if (const QVariant key = shop.scalar("SELECT ID FROM " + table + " WHERE Name = :name", values); key.isValid())
        return key.toLongLong();
    shop.execute(QString("INSERT INTO %1 (Name, Code%2) VALUES (:name, :code%3)")
                     .arg(table, isCategory ? ", DepartmentID" : "", isCategory ? ", :department" : ""),
                 values);
    return shop.scalar("SELECT last_insert_rowid()").toLongLong();
}

struct Keys
{
    qint64 department;
    qint64 category;
    qint64 webDepartment;
    qint64 webCategory;
};

QList<Keys> addCategories(Connection& shop)
{
    QList<Keys> keys;
    for (const Category& category : categories()) {
        const qint64 department = keyOf(shop, "Department", category.department);
        const qint64 webDepartment = keyOf(shop, "zevWebDepartment", category.webDepartment);
        keys.append({department, keyOf(shop, "Category", category.name, department), webDepartment,
                     keyOf(shop, "zevWebCategory", category.webName, webDepartment)});
    }
    return keys;
}

void addItems(Connection& shop, int itemCount)
{
    const QList<Keys> keys = addCategories(shop);
    const auto item = shop.driver().prepare(
        "INSERT INTO Item (ItemNum, DepartmentID, CategoryID, ALU, UPC, Desc1, Desc2, Attr, VendorCode, Price, Cost, "
        "Qty, Weight, CreatedDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        defaultTimeout);
    const auto attributes = shop.driver().prepare(
        "INSERT INTO zevVEL (ItemID, WebDepartmentID, WebCategoryID, WebItem, VEL_NewProduct, VEL_SpecialOffer, "
        "VEL_Rating, VEL_Priority, VEL_Brand, VEL_Theme, VEL_LeadTime, VEL_WebPrice, VEL_WebSalePrice, "
        "VEL_ReleaseDate, VEL_Keywords, WebDescription, ExtendedDescription) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        defaultTimeout);

    QRandomGenerator random(itemCount);
    const auto any = [&](const QStringList& words) { return words[random.bounded(int(words.size()))]; };
    const auto oneIn = [&](int count) { return random.bounded(count) == 0; };
    const auto when = [](bool condition, const QVariant& value) { return condition ? value : QVariant(); };
    for (int id = 1; id <= itemCount; ++id) {
        const int index = random.bounded(int(keys.size()));
        const Category& category = categories()[index];
        const QString product = any(category.products);
        const QString brand = any(brands);
        const QString colour = any(colours);
        const QString range = any(ranges);
        const QString name =
            QString("%1 %2 %3, %4").arg(range, product, QString::number(random.bounded(2, 19) * 50), colour);
        const int cents = category.usualPrice * random.bounded(60, 160) / 100 * 100 + 99;
        const QDate created = QDate(2024, 1, 1).addDays(random.bounded(900));
        const bool onWeb = !oneIn(4);
        const bool onOffer = onWeb && oneIn(6);
        const QString story = QString("The %1 %2 by %3 is made to last.\r\n\r\nThis one is in %4, and comes with a "
                                      "two-year guarantee.")
                                  .arg(range, product.toLower(), brand, colour.toLower());

        item->execute(std::vector<QVariant>{id, keys[index].department, keys[index].category,
                                            category.name.left(3).toUpper() + QString("-%1").arg(id, 6, 10, QChar('0')),
                                            QString::number(5'060'000'000'000 + id), name, brand + ' ' + product,
                                            colour, brand.left(3).toUpper(), cents / 100.0, percentOf(cents, 55),
                                            random.bounded(40), random.bounded(5, 300) / 100.0,
                                            QDateTime(created, QTime(9, 30), Qt::UTC)});
        attributes->execute(std::vector<QVariant>{
            id, when(onWeb, keys[index].webDepartment), when(onWeb, keys[index].webCategory), onWeb, oneIn(8), onOffer,
            random.bounded(2, 6), random.bounded(10), brand, any(themes), any(leadTimes), cents / 100.0,
            when(onOffer, percentOf(cents, 80)), created, (product + ", " + colour).toLower(),
            when(onWeb, brand + ' ' + name), when(!oneIn(3), story)});
    }
}

QImage drawPicture(const QString& name, const QColor& colour)
{
    QImage picture(600, 600, QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 600);
    sky.setStops({{0, QColor(0xcf, 0xe6, 0xf7)}, {1, Qt::white}});
    painter.fillRect(picture.rect(), sky);

    const int peak = 120 + int(qChecksum(name.toUtf8()) % 120);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xf6, 0xc8, 0x4c));
    painter.drawEllipse(QPoint(700 - peak, 120), 50, 50);
    painter.setBrush(colour.lighter(150));
    painter.drawPolygon(QPolygon({{220, 460}, {420, peak + 70}, {620, 460}}));
    painter.setBrush(colour);
    painter.drawPolygon(QPolygon({{-20, 460}, {peak + 60, peak}, {460, 460}}));
    painter.drawRect(0, 459, 600, 141);

    QFont font = painter.font();
    font.setPixelSize(44);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(20, 460, 560, 140), Qt::AlignCenter | Qt::TextWordWrap, name.section(',', 0, 0));
    return picture;
}

} // namespace

QString connectionString(const QString& databasePath)
{
    return "Provider=SQLite;Data Source=" + ConnectionString::quoted(databasePath);
}

void createShop(const QString& databasePath, int itemCount)
{
    files::write(databasePath, {});
    Connection shop;
    shop.setConnectionString(connectionString(databasePath));
    shop.open();

    TblAppDebugger debugger("Sample Shop", {}, false);
    TBriskSyncDAOBase dao({}, debugger);
    dao.reconfigure(shop);
    Transaction transaction(shop);
    dao.CreateSyncDatabaseTables({}, {}, false, false);
    addItems(shop, itemCount);
    transaction.commit();
}

void addPictures(const QString& databasePath, const QString& folder)
{
    Connection shop;
    shop.setConnectionString(connectionString(databasePath));
    shop.open();
    DataSet items(shop, "SELECT ItemNum, ALU, Desc1, Attr FROM Item ORDER BY Desc1 LIMIT 150");
    items.open();

    QDir().mkpath(folder);
    Transaction transaction(shop);
    for (int position = 0; position < items.recordCount(); position += position % 3 + 1) {
        const Record item = items.record(position);
        const QString name = item.text("ALU").toLower() + ".jpg";
        if (!drawPicture(item.text("Desc1"), QColor(item.text("Attr").toLower()).darker(115)).save(folder + '/' + name))
            throw Error("A picture cannot be written to " + folder);
        shop.execute("UPDATE zevVEL SET PictureName = :name WHERE ItemID = :id",
                     {{"name", name}, {"id", item.value("ItemNum")}});
    }
    transaction.commit();
}

void install(const QString& databasePath, const QStringList& shownColumns)
{
    install(editionCode, connectionString(databasePath), shownColumns);
}

void install(const QString& editionCode, const QString& connectionString, const QStringList& shownColumns)
{
    UserSettings::installationFile().writeEntries("Settings",
                                                  {{"EditionCode", editionCode}, {"InstanceName", instanceName}});
    TBriskDBConnection connection;
    TBriskDBWizard keeper(connection, nullptr);
    keeper.setAppname(editionInUse::connectionName(codeTraits(editionCode), instanceName));
    keeper.SaveConnectionString(connectionString);

    UserSettings settings(editionCode);
    if (settings.registry().sectionExists("ColumnSortIndexes"))
        return;
    SettingsStore::Entries shown;
    SettingsStore::Entries positions;
    constexpr int firstAttributePosition = 4;
    for (const QString& column : shownColumns) {
        positions.append({column, QString::number(firstAttributePosition + shown.size())});
        shown.append({column, "1"});
    }
    settings.FieldFile().replaceSection(settings.addEditionSuffix("Enabled"), shown);
    settings.registry().writeEntries("ColumnSortIndexes", positions);
    settings.registry().writeEntries("ColumnWidths", {{"ALU", "120"},
                                                      {"Desc1", "242"},
                                                      {"DepartmentName", "122"},
                                                      {"CategoryName", "106"},
                                                      {"WebItem", "70"},
                                                      {"VEL_Brand", "98"},
                                                      {"VEL_ReleaseDate", "102"},
                                                      {"Price", "58"}});
    settings.registry().writeBool("Settings", "ShowTipOfDay", false);
}

} // namespace velmark::sample

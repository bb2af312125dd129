#include "pictures/handlers/files/unit_imgHandlerCRE.h"

#include "dao/plugins/sql_text.h"
#include "platform/system/files.h"
#include "platform/system/folders.h"
#include "platform/ui/prompt.h"

#include <QDir>
#include <QRegularExpression>

#include <algorithm>

namespace velmark {

namespace {

constexpr char itemField[] = "ItemNum";
constexpr int primaryPosition = 0;

QString quoted(const QString& text)
{
    return sql::enclosed(text, '\'', '\'');
}

/// The condition that a row's location ends in the text, whatever characters that holds.
QString locationEndsWith(QString text)
{
    static const QRegularExpression wildcard(R"(([!%_\[]))");
    return "ImageLocation LIKE " + quoted('%' + text.replace(wildcard, "!\\1")) + " ESCAPE '!'";
}

} // namespace

bool TimgHandlerCRE::IsActive()
{
    if (!hasItemField(itemField))
        return false;
    if (m_storeId <= 0) {
        const QString marker = "SELECT TOP 1 Store_ID FROM User_Defined WHERE ud_id ='TALVERN' AND "
                               "Description = 'BRISKLANEENABLED' and type = 1";
        m_storeId = connection().scalar(marker).toInt();
    }
    return true;
}

bool TimgHandlerCRE::imageHasChanged(std::optional<QByteArray>& imageData)
{
    if (!hasItemField(itemField) || !pictureKeyChanged(itemNumber()))
        return false;
    const std::vector<ImageRow> rows = imageRows(buildImageSQL(itemNumber()));
    if (!rows.empty())
        imageData = readPictureFile(folders::fromStoredPath(rows.front().location));
    return true;
}

bool TimgHandlerCRE::setProductPictureByFilename(const QString& fileName, TVELSourceFilename rule)
{
    if (Dataset().isEmpty())
        return false;
    DebugLog("Setting product picture from: " + fileName);
    // The file is named where it lies, unread, so nothing else keeps the open database from becoming a picture.
    files::refuseReserved(fileName);
    const QString item = itemNumber();
    const bool needsCopy = rule == TVELSourceFilename::velForbidSourceFilename;
    const auto ownerOfName = [&](const QString& name) { return ownerOf(item, locationInPictureDirectory(name)); };
    const QString destName = needsCopy ? GetDestCopyFilename(fileName, rule, ownerOfName) : QString();
    const QString location = needsCopy ? locationInPictureDirectory(destName) : QDir::toNativeSeparators(fileName);

    if (!confirmUniqueFilename(location))
        return false;
    if (needsCopy && !copyToPictureDirectory(fileName, destName))
        return false;
    storePrimary(item, location);
    DebugLog("Set Product Picture: " + location);
    Reset();
    return true;
}

void TimgHandlerCRE::storePrimary(const QString& item, const QString& location)
{
    // Half a swap would leave the item with two primary pictures, or none.
    Transaction transaction(connection());
    const std::vector<ImageRow> rows = imageRows(buildImageSQL(item));
    auto chosen = std::ranges::find_if(
        rows, [&](const ImageRow& row) { return row.location.compare(location, folders::pathCaseSensitivity()) == 0; });
    if (chosen == rows.end()) // After the main picture was deleted, no gallery row gives its picture up.
        chosen = std::ranges::find(rows, primaryPosition, &ImageRow::position);
    if (chosen == rows.end()) {
        connection().execute(buildInsertSQL(item, {getNextImageID(), primaryPosition, location}));
    } else {
        const ImageRow& row = *chosen;
        if (row.position > primaryPosition) {
            connection().execute(QString("UPDATE Inventory_Image SET Position=%1 WHERE %2 AND Position=0")
                                     .arg(QString::number(row.position), ofItem(item)));
        }
        connection().execute(QString("UPDATE Inventory_Image SET Position=0, ImageLocation=%1 WHERE %2 AND ID=%3")
                                 .arg(quoted(location), ofItem(item), QString::number(row.id)));
    }
    transaction.commit();
}

void TimgHandlerCRE::getPictures(const QString&, const TLoadPictureCallback& deliver)
{
    if (!beginGetPictures())
        return;
    const QString item = itemNumber();
    const QString sql = buildImageSQL(item);
    DebugLog("getPictures: looking for photos using query: " + sql);
    for (const ImageRow& row : imageRows(sql)) {
        const QByteArray data = files::read(folders::fromStoredPath(row.location));
        DebugLog("getPictures: Loading photo via callback: " + row.location);
        deliver(row.location, data, {row.id, item, row.position == primaryPosition});
    }
}

int TimgHandlerCRE::addImage(const QString&, const QString& fileName, const TLoadPictureCallback& deliver,
                             TVELSourceFilename)
{
    DebugLog("addImage: beginning");
    const QString file = existingOrChosenFile(fileName);
    if (file.isEmpty())
        return -1;
    const QString item = itemNumber();
    const QString location = QDir::toNativeSeparators(file);
    if (!imageRows(buildImageSQL(item, location)).empty())
        return -1;

    const QByteArray data = files::read(file); // First, so that a file that cannot be read gets no row.
    const ImageRow row{getNextImageID(), getNextPosition(item), location};
    const QString sql = buildInsertSQL(item, row);
    DebugLog("addImage: SQL: " + sql);
    connection().execute(sql);
    DebugLog("addImage: free");

    DebugLog("Executing callback using filename: " + location);
    const int index = deliver(location, data, {row.id, item, row.position == primaryPosition});
    DebugLog("addImage: done");
    return index;
}

bool TimgHandlerCRE::deleteImage(const TPhotoInfo& info)
{
    DebugLog("deleteImage: SQL to execute is: ");
    const QString sql = QString("DELETE FROM Inventory_Image WHERE ItemNum=%1 AND ID=%2 AND Store_ID=%3")
                            .arg(quoted(info.ItemID), QString::number(info.PhotoID), QString::number(m_storeId));
    DebugLog("deleteImage: executing: " + sql);
    connection().execute(sql);
    DebugLog("deleteImage: YES! (successful).");
    DebugLog("deleteImage: end");
    return true;
}

QString TimgHandlerCRE::locationInPictureDirectory(const QString& name) const
{
    return QDir::toNativeSeparators(POSPictureDirectory() + name);
}

/// Any row of another item, or of this item in another store, makes the file another item's.
PictureFileOwner TimgHandlerCRE::ownerOf(const QString& item, const QString& location) const
{
    const QString sql = QString("SELECT MAX(CASE WHEN %1 THEN 0 ELSE 1 END) FROM Inventory_Image WHERE "
                                "UPPER(ImageLocation)=UPPER(%2)")
                            .arg(ofItem(item), quoted(location));
    const QVariant others = connection().scalar(sql);
    if (!others.isValid())
        return PictureFileOwner::Nobody;
    return others.toInt() > 0 ? PictureFileOwner::AnotherItem : PictureFileOwner::ThisItem;
}

QString TimgHandlerCRE::itemNumber() const
{
    return Dataset()[itemField].asString();
}

/// The condition for the item's rows in this store.
QString TimgHandlerCRE::ofItem(const QString& item) const
{
    return "ItemNum=" + quoted(item) + " AND Store_ID=" + QString::number(m_storeId);
}

QString TimgHandlerCRE::buildImageSQL(const QString& item, const QString& location) const
{
    const QString atLocation = location.isEmpty() ? QString() : " AND ImageLocation=" + quoted(location);
    return "SELECT * FROM Inventory_Image WHERE " + ofItem(item) + atLocation + " ORDER BY Position";
}

std::vector<TimgHandlerCRE::ImageRow> TimgHandlerCRE::imageRows(const QString& sql) const
{
    DataSet result = createDataSet(sql);
    result.open();
    std::vector<ImageRow> rows;
    for (const Record& row : result.records())
        rows.push_back({row.value("ID").toInt(), row.value("Position").toInt(), row.text("ImageLocation")});
    return rows;
}

QString TimgHandlerCRE::buildInsertSQL(const QString& item, const ImageRow& row) const
{
    return QString("INSERT INTO Inventory_Image (ID, ItemNum, ImageLocation, Store_ID, Position) "
                   "VALUES (%1, %2, %3, %4, %5)")
        .arg(QString::number(row.id), quoted(item), quoted(row.location), QString::number(m_storeId),
             QString::number(row.position));
}

int TimgHandlerCRE::getNextImageID() const
{
    return std::max(1, connection().scalar("SELECT MAX(ID)+1 as ID FROM Inventory_image").toInt());
}

int TimgHandlerCRE::getNextPosition(const QString& item) const
{
    const QString sql = QString("SELECT MAX(Position)+1 as Position FROM Inventory_image WHERE ItemNum=%1 AND "
                                "Store_ID=%2")
                            .arg(quoted(item), quoted(QString::number(m_storeId)));
    return connection().scalar(sql).toInt();
}

/// The web store addresses pictures by their file name alone, so this looks at every item and store.
bool TimgHandlerCRE::confirmUniqueFilename(const QString& location) const
{
    const QString name = QFileInfo(location).fileName();
    const QString sql = QString("SELECT TOP 1 ImageLocation FROM Inventory_Image WHERE (%1 OR %2) AND "
                                "ImageLocation != %3")
                            .arg(locationEndsWith('\\' + name), locationEndsWith('/' + name), quoted(location));
    DebugLog("Checking for duplicate image: " + sql);
    const QVariant other = connection().scalar(sql);
    if (!other.isValid())
        return true;
    const QString question = "The selected file: \n\n%1\n\n conflicts with an existing image in the system: \n\n%2\n\n"
                             "If you continue and use this filename it will cause issues when rendered on your "
                             "Brisklane WebStore. Are you sure you wish to use this filename?";
    return prompt::confirm(nullptr, "Conflicting Image Filename", question.arg(location, other.toString()));
}

} // namespace velmark

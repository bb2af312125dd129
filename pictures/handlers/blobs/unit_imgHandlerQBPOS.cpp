#include "pictures/handlers/blobs/unit_imgHandlerQBPOS.h"

#include "pictures/handlers/table_rows.h"
#include "platform/system/files.h"

#include <QFileInfo>

namespace velmark {

namespace {

constexpr char pictureTable[] = "ItemInventoryPictures";

QString pictureNameFromFile(const QString& fileName)
{
    return QFileInfo(fileName).completeBaseName();
}

} // namespace

std::optional<QByteArray> TimghandlerQBPOS::primaryPicture()
{
    return firstBlob(buildImageSQL("TOP 1 ImageData"), "ImageData");
}

QString TimghandlerQBPOS::gallerySQL()
{
    return buildImageSQL("*");
}

auto TimghandlerQBPOS::galleryPicture(const Record& row) -> std::optional<StoredPicture>
{
    return StoredPicture{row.text("PictureName"),
                         row.value("ImageData").toByteArray(),
                         {row.value("ID").toInt(), itemKey(), row.value("Position").toInt() == 0}};
}

bool TimghandlerQBPOS::needsPrimaryPicture()
{
    return !connection().scalar(buildImageSQL("ID")).isValid();
}

void TimghandlerQBPOS::storePrimary(const QString& fileName, TVELSourceFilename rule)
{
    const QByteArray jpeg = decodePicture(files::read(fileName)).jpegData();
    const bool isRenamed = rule == TVELSourceFilename::velForbidSourceFilename;
    applyImageData(buildImageSQL("ID"), isRenamed ? GetDestCopyFilename(fileName, rule) : fileName, jpeg);
}

auto TimghandlerQBPOS::storeFurther(const QString& fileName) -> std::optional<StoredPicture>
{
    const QByteArray jpeg = decodePicture(files::read(fileName)).jpegData();
    const int id = applyImageData(buildImageSQL("ID", pictureNameFromFile(fileName)), fileName, jpeg);
    return StoredPicture{bareFileName(fileName), jpeg, {id, itemKey()}};
}

bool TimghandlerQBPOS::deleteImage(const TPhotoInfo& info)
{
    return tryDelete([&] {
        connection().execute(QString("DELETE FROM ItemInventoryPictures WHERE ID=%1").arg(info.PhotoID));
        refreshItemPictureID(info.ItemID.toInt());
    });
}

/// In the order of Position, so that the picture shown is the one that ItemInventory names.
QString TimghandlerQBPOS::buildImageSQL(const QString& columns, const std::optional<QString>& pictureName) const
{
    QString sql = "SELECT " + columns + " FROM ItemInventoryPictures WHERE ItemNumber=" + escapeString(itemKey());
    if (pictureName)
        sql += " AND PictureName=" + escapeString(*pictureName);
    sql += " ORDER BY Position";
    DebugLog("ImageSQL: " + sql);
    return sql;
}

int TimghandlerQBPOS::getNextPosition(int itemNumber) const
{
    const QString sql = "SELECT MAX(Position)+1 as Position FROM ItemInventoryPictures WHERE ItemNumber=%1";
    return connection().scalar(sql.arg(itemNumber)).toInt();
}

/// Writes the picture into the row whose ID the query gives, else into a new one. Returns that row's ID.
int TimghandlerQBPOS::applyImageData(const QString& rowSQL, const QString& fileName, const QByteArray& jpeg) const
{
    DebugLog("applyImageData begins! ");
    const int itemNumber = itemKey().toInt();
    ColumnValues values{{"TimeModified", QDateTime::currentDateTime()},
                        {"ItemNumber", itemNumber},
                        {"ListID", Dataset()["ListID"].asString()},
                        {"PictureName", pictureNameFromFile(fileName)},
                        {"ImageData", jpeg},
                        {"ImageChecksum", getChecksumFromStream(jpeg)},
                        {"LastChecked", zeroDateTime()}};

    Transaction transaction(connection());
    QVariant id = connection().scalar(rowSQL);
    if (id.isValid()) {
        DebugLog("We are in EDIT mode! ");
        updateRow(connection(), pictureTable, values, "ID", id.toInt());
    } else {
        DebugLog("We are in INSERT mode!");
        values.append({"Position", getNextPosition(itemNumber)});
        id = insertNumberedRow(connection(), pictureTable, values);
    }
    refreshItemPictureID(itemNumber);
    transaction.commit();
    return id.toInt();
}

void TimghandlerQBPOS::refreshItemPictureID(int itemNumber) const
{
    const QString sql = "UPDATE ItemInventory SET ItemInventoryPictureID=ISNULL((SELECT TOP 1 p.ID FROM "
                        "ItemInventoryPictures p WHERE p.ItemNumber=ItemInventory.ItemNumber ORDER BY Position),0) "
                        "WHERE ItemNumber=%1";
    connection().execute(sql.arg(itemNumber));
}

} // namespace velmark

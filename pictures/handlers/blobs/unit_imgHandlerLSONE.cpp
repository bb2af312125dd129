#include "pictures/handlers/blobs/unit_imgHandlerLSONE.h"

#include "platform/system/files.h"

#include <QDir>

namespace velmark {

namespace {

QString braced(const QUuid& guid)
{
    return guid.toString(QUuid::WithBraces).toUpper();
}

} // namespace

std::optional<QByteArray> TimgHandlerLSONE::primaryPicture()
{
    return firstBlob(buildImageSQL("TOP 1 IMAGE"), "IMAGE");
}

QString TimgHandlerLSONE::gallerySQL()
{
    return buildImageSQL("*");
}

auto TimgHandlerLSONE::galleryPicture(const Record& row) -> std::optional<StoredPicture>
{
    const int index = row.value("IMAGEINDEX").toInt();
    return StoredPicture{
        QString::number(index), row.value("IMAGE").toByteArray(), {index, row.text("IMAGEID"), index == 0}};
}

void TimgHandlerLSONE::storePrimary(const QString& fileName, TVELSourceFilename)
{
    storeFurther(fileName);
    DebugLog("Set Product Picture: " + fileName);
}

auto TimgHandlerLSONE::storeFurther(const QString& fileName) -> std::optional<StoredPicture>
{
    if (getItemMasterID().isNull())
        throw Error("The picture cannot be stored, because the item has no LS One master ID.");
    const QByteArray data = files::read(fileName);
    const QString imageId = braced(QUuid::createUuid());
    const int index = getNextImageIndex();

    const QString sql = "INSERT INTO RETAILITEMIMAGE (IMAGEID, ITEMID, ITEMMASTERID, IMAGEINDEX, IMAGE) "
                        "VALUES (:IMAGEID, :ITEMID, :ITEMMASTERID, :IMAGEINDEX, :IMAGE)";
    DebugLog("addImage: SQL: " + sql);
    // LS One's item ID is the look-up code. The field of that name is the attribute table's key.
    connection().execute(sql, {{"IMAGEID", imageId},
                               {"ITEMID", Dataset()[host().itemFields().sku].asString()},
                               {"ITEMMASTERID", braced(getItemMasterID())},
                               {"IMAGEINDEX", index},
                               {"IMAGE", data}});
    return StoredPicture{QDir::toNativeSeparators(fileName), data, {index, imageId, index == 0}};
}

bool TimgHandlerLSONE::deleteImage(const TPhotoInfo& info)
{
    // Indexes are used again, so the index alone may by now name another picture than the one that the user saw.
    const QString sql =
        QString("DELETE FROM RETAILITEMIMAGE WHERE ITEMMASTERID=:ITEMMASTERID AND IMAGEINDEX=%1 AND IMAGEID=:IMAGEID")
            .arg(info.PhotoID);
    DebugLog("deleteImage: executing: " + sql);
    const bool deleted =
        connection().execute(sql, {{"ITEMMASTERID", braced(getItemMasterID())}, {"IMAGEID", info.ItemID}}) > 0;
    if (deleted)
        DebugLog("deleteImage: YES! (successful).");
    DebugLog("deleteImage: end");
    return deleted;
}

QUuid TimgHandlerLSONE::getItemMasterID() const
{
    return QUuid::fromString(itemKey());
}

QString TimgHandlerLSONE::buildImageSQL(const QString& columns) const
{
    return QString("SELECT %1 FROM RETAILITEMIMAGE WHERE ITEMMASTERID=%2 ORDER BY IMAGEINDEX")
        .arg(columns, escapeString(braced(getItemMasterID())));
}

int TimgHandlerLSONE::getNextImageIndex() const
{
    const QString sql = "SELECT MAX(IMAGEINDEX)+1 as Position FROM RETAILITEMIMAGE WHERE ITEMMASTERID=:ITEMMASTERID";
    return connection().scalar(sql, {{"ITEMMASTERID", braced(getItemMasterID())}}).toInt();
}

} // namespace velmark

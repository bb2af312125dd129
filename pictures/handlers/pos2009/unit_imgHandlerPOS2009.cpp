#include "pictures/handlers/pos2009/unit_imgHandlerPOS2009.h"

#include "pictures/handlers/pos2009/file_storage.h"

namespace velmark {

namespace {

constexpr char photoField[] = "PhotoID";

int itemNumberOf(const QString& key)
{
    bool isNumber = false;
    const int number = key.toInt(&isNumber);
    if (!isNumber)
        throw Error(QString("'%1' is not a valid integer value").arg(key));
    return number;
}

} // namespace

bool TimgHandlerPOS2009::supportsMultipleImages() const
{
    DebugLog("supportsMultipleImages? Why, yes, Yes I do!");
    return true;
}

bool TimgHandlerPOS2009::imageHasChanged(std::optional<QByteArray>& imageData)
{
    if (!pictureKeyChanged(QString::number(itemPhotoID())))
        return false;
    try {
        if (const auto picture = FileStorage(connection()).itemPicture(itemPhotoID()))
            imageData = picture->data;
    } catch (const DatabaseError& error) {
        DebugLog("imageHasChanged: STREAM EXCEPTION!! " + error.message());
    }
    return true;
}

bool TimgHandlerPOS2009::setProductPictureByFilename(const QString& fileName, TVELSourceFilename rule)
{
    if (Dataset().isEmpty()) {
        DebugLog("setProductPictureByFilename: end (invalid state)");
        return false;
    }
    // A user who declines to overwrite the picture of that name gets that picture.
    const int photoId = fileCenter().AddEditPhotoByFilename(true, fileName, rule).id;
    if (photoId > 0)
        setItemPhotoID(photoId);
    return photoId > 0;
}

QString TimgHandlerPOS2009::selectNewPicture(const QString&)
{
    if (const int photoId = promptForPicture(); photoId > 0)
        setItemPhotoID(photoId);
    return {};
}

void TimgHandlerPOS2009::getPictures(const QString& itemId, const TLoadPictureCallback& deliver)
{
    if (!beginGetPictures())
        return;
    const FileStorage storage(connection());
    if (const auto main = storage.itemPicture(itemPhotoID()))
        deliver(main->name, main->data, {main->id, itemId, true});
    for (const FileStorage::File& file : storage.linkedPictures(itemId.toInt()))
        deliver(file.name, file.data, {file.id, itemId, false});
}

int TimgHandlerPOS2009::addImage(const QString& itemId, const QString& fileName, const TLoadPictureCallback& deliver,
                                 TVELSourceFilename rule)
{
    const int item = itemNumberOf(itemId);
    int photoId = 0;
    if (fileName.isEmpty())
        photoId = promptForPicture();
    else if (const auto outcome = fileCenter().AddEditPhotoByFilename(true, fileName, rule); outcome.stored)
        photoId = outcome.id;
    DebugLog("addImage: photoID: " + QString::number(photoId));
    if (photoId <= 0)
        return -1;

    if (itemPhotoID() == 0) {
        setItemPhotoID(photoId);
        return -1;
    }
    // The row knows the main picture better than the Item table, which has yet to hear of pending changes.
    if (photoId != itemPhotoID())
        linkPicture(item, photoId);
    return addImageByPhotoID(item, photoId, deliver);
}

bool TimgHandlerPOS2009::deleteImage(const TPhotoInfo& info)
{
    const int item = itemNumberOf(info.ItemID);
    if (info.IsPrimaryPhoto) {
        if (Dataset()[host().itemFields().primaryKey].asString() != info.ItemID) {
            showDeleteFailure("The current item has changed.");
            return false;
        }
        setItemPhotoID(0);
        return true;
    }
    const QString sql =
        QString("DELETE FROM brisklane_productphotos WHERE ItemID=%1 AND PhotoID=%2").arg(item).arg(info.PhotoID);
    DebugLog("deleteImage: SQL to execute is: " + sql);
    connection().execute(sql);
    return true;
}

TfrmFileCenter& TimgHandlerPOS2009::fileCenter()
{
    if (!m_fileCenter)
        m_fileCenter = std::make_unique<TfrmFileCenter>(connection(), *this);
    return *m_fileCenter;
}

int TimgHandlerPOS2009::itemPhotoID() const
{
    return int(Dataset()[photoField].asInteger());
}

void TimgHandlerPOS2009::setItemPhotoID(int photoId)
{
    postItemField(photoField, photoId);
    Reset();
}

int TimgHandlerPOS2009::promptForPicture()
{
    return fileCenter().choosePicture(itemPhotoID());
}

void TimgHandlerPOS2009::linkPicture(int itemId, int photoId) const
{
    const QString sql = QString("INSERT INTO brisklane_productphotos (ItemID, PhotoID) SELECT %1,%2 WHERE %2 NOT IN "
                                "(SELECT PhotoID FROM brisklane_productphotos WHERE ItemID=%1)")
                            .arg(itemId)
                            .arg(photoId);
    DebugLog("addImage: SQL: " + sql);
    connection().execute(sql);
}

int TimgHandlerPOS2009::addImageByPhotoID(int itemId, int photoId, const TLoadPictureCallback& deliver) const
{
    try {
        if (const auto file = FileStorage(connection()).itemPicture(photoId))
            return deliver(file->name, file->data, {photoId, QString::number(itemId), false});
        DebugLog("addImageByPhotoID: ERROR - Dataset returned no rows!");
    } catch (const Error& error) {
        DebugLog("HIT EXCEPTION: " + error.message());
    }
    return -1;
}

} // namespace velmark

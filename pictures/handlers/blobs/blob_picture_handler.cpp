#include "pictures/handlers/blobs/blob_picture_handler.h"

namespace velmark {

bool BlobPictureHandler::imageHasChanged(std::optional<QByteArray>& imageData)
{
    if (!IsActive() || !pictureKeyChanged(pictureKey()))
        return false;
    try {
        imageData = primaryPicture();
    } catch (const DatabaseError& error) {
        primaryPictureFailed(error);
    }
    return true;
}

void BlobPictureHandler::primaryPictureFailed(const DatabaseError& error) const
{
    DebugLog("ERROR: ImageSQL query FAILED with " + error.message());
}

bool BlobPictureHandler::setProductPictureByFilename(const QString& fileName, TVELSourceFilename rule)
{
    if (Dataset().isEmpty())
        return false;
    DebugLog("Setting product picture from: " + fileName);
    storePrimary(fileName, rule);
    Reset();
    return true;
}

void BlobPictureHandler::getPictures(const QString&, const TLoadPictureCallback& deliver)
{
    if (!beginGetPictures())
        return;
    DataSet rows = createDataSet(gallerySQL());
    DebugLog("getPictures: looking for photos using query: " + rows.commandText());
    rows.open();
    for (const Record& row : rows.records()) {
        if (const std::optional<StoredPicture> picture = galleryPicture(row)) {
            DebugLog("getPictures: Loading photo via callback: " + picture->name);
            deliver(bareFileName(picture->name), picture->data, picture->info);
        }
    }
}

int BlobPictureHandler::addImage(const QString&, const QString& fileName, const TLoadPictureCallback& deliver,
                                 TVELSourceFilename rule)
{
    const QString file = existingOrChosenFile(fileName);
    if (file.isEmpty())
        return -1;
    if (needsPrimaryPicture()) {
        setProductPictureByFilename(file, rule);
        return -1;
    }
    const std::optional<StoredPicture> picture = storeFurther(file);
    return picture ? deliver(picture->name, picture->data, picture->info) : -1;
}

std::optional<QByteArray> BlobPictureHandler::firstBlob(const QString& sql, const QString& column) const
{
    DataSet rows = createDataSet(sql);
    rows.open();
    return rows.isEmpty() ? std::nullopt : std::optional(rows[column].asBytes());
}

bool BlobPictureHandler::tryDelete(const std::function<void()>& statements) const
{
    DebugLog("deleteImage: begins");
    bool deleted = true;
    try {
        Transaction transaction(connection());
        statements();
        transaction.commit();
        DebugLog("deleteImage (ADDITIONAL IMG): YES! (successful).");
    } catch (const DatabaseError& error) {
        DebugLog("deleteImage: FAILED with " + error.message());
        showDeleteFailure(error.message());
        deleted = false;
    }
    DebugLog("deleteImage: end");
    return deleted;
}

TBriskJpegImage BlobPictureHandler::decodePicture(const QByteArray& data)
{
    std::optional<TBriskJpegImage> picture = LoadImageStreamAsJpeg(data);
    if (!picture)
        refusePicture();
    return std::move(*picture);
}

void BlobPictureHandler::refusePicture()
{
    throw Error("The Selected Image could not be loaded because it's not supported or not a valid image");
}

QDateTime BlobPictureHandler::zeroDateTime()
{
    return QDate(1899, 12, 30).startOfDay(Qt::UTC);
}

} // namespace velmark

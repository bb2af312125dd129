#pragma once

#include "pictures/handlers/blobs/blob_picture_handler.h"

#include <QUuid>

namespace velmark {

/// LS One: the files' own bytes in RETAILITEMIMAGE. Each new picture goes last, and the first is the one shown.
///
/// A TPhotoInfo holds a row's IMAGEINDEX as PhotoID, and its IMAGEID as ItemID.
class TimgHandlerLSONE : public BlobPictureHandler
{
public:
    using BlobPictureHandler::BlobPictureHandler;

    bool deleteImage(const TPhotoInfo& info) override;

private:
    QString keyField() const override { return "LSOneItemMasterID"; }
    void primaryPictureFailed(const DatabaseError& error) const override { throw error; }
    std::optional<QByteArray> primaryPicture() override;
    QString gallerySQL() override;
    std::optional<StoredPicture> galleryPicture(const Record& row) override;
    bool needsPrimaryPicture() override { return false; }
    void storePrimary(const QString& fileName, TVELSourceFilename rule) override;
    std::optional<StoredPicture> storeFurther(const QString& fileName) override;

    QUuid getItemMasterID() const;
    QString buildImageSQL(const QString& columns) const;
    int getNextImageIndex() const;
};

} // namespace velmark

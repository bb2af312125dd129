#pragma once

#include "pictures/handlers/blobs/blob_picture_handler.h"

namespace velmark {

/// QuickBooks POS: JPEG rows of ItemInventoryPictures, of which ItemInventory names the first.
class TimghandlerQBPOS : public BlobPictureHandler
{
public:
    using BlobPictureHandler::BlobPictureHandler;

    bool deleteImage(const TPhotoInfo& info) override;

private:
    QString keyField() const override { return "ItemID"; }
    std::optional<QByteArray> primaryPicture() override;
    QString gallerySQL() override;
    std::optional<StoredPicture> galleryPicture(const Record& row) override;
    bool needsPrimaryPicture() override;
    void storePrimary(const QString& fileName, TVELSourceFilename rule) override;
    std::optional<StoredPicture> storeFurther(const QString& fileName) override;

    QString buildImageSQL(const QString& columns, const std::optional<QString>& pictureName = {}) const;
    int getNextPosition(int itemNumber) const;
    int applyImageData(const QString& rowSQL, const QString& fileName, const QByteArray& jpeg) const;
    void refreshItemPictureID(int itemNumber) const;
};

} // namespace velmark

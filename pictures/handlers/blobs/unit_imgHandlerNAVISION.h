#pragma once

#include "pictures/handlers/blobs/blob_picture_handler.h"

namespace velmark {

/// Navision: the main picture is a company's media set that the item's Picture names; further pictures are rows of
/// briskorb_veltableimages.
class TimghandlerNAVISION : public BlobPictureHandler
{
public:
    using BlobPictureHandler::BlobPictureHandler;

    bool deleteImage(const TPhotoInfo& info) override;
    void reloadTableProperties() override;

private:
    QString keyField() const override { return "ItemNo"; }
    QString pictureKey() const override;
    std::optional<QByteArray> primaryPicture() override;
    QString gallerySQL() override;
    std::optional<StoredPicture> galleryPicture(const Record& row) override;
    bool needsPrimaryPicture() override;
    void storePrimary(const QString& fileName, TVELSourceFilename rule) override;
    std::optional<StoredPicture> storeFurther(const QString& fileName) override;

    QString getTablePrefix() const;
    const QString& getCompanyName();
    QString buildImageSQL(const QString& fileName);
    QString newGUID() const;
    void insertMediaSet(const QString& mediaSetId, const QString& mediaId) const;
    void insertThumbnail(const QString& mediaId, const TBriskJpegImage& thumbnail) const;

    QString m_companyName;
};

} // namespace velmark

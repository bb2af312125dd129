#pragma once

#include "pictures/handlers/unit_imgHandlerBase.h"

namespace velmark {

/// Several pictures per item and store: rows of Inventory_Image, each with a file's full path and a position.
class TimgHandlerCRE : public TimgHandlerBase
{
public:
    using TimgHandlerBase::TimgHandlerBase;

    bool IsActive() override;
    bool supportsMultipleImages() const override { return true; }
    bool imageHasChanged(std::optional<QByteArray>& imageData) override;
    bool setProductPictureByFilename(const QString& fileName, TVELSourceFilename rule) override;
    void getPictures(const QString& itemId, const TLoadPictureCallback& deliver) override;
    int addImage(const QString& itemId, const QString& fileName, const TLoadPictureCallback& deliver,
                 TVELSourceFilename rule) override;
    bool deleteImage(const TPhotoInfo& info) override;

private:
    struct ImageRow
    {
        int id = 0;
        int position = 0;
        QString location;
    };

    QString itemNumber() const;
    QString ofItem(const QString& item) const;
    QString locationInPictureDirectory(const QString& name) const;
    PictureFileOwner ownerOf(const QString& item, const QString& location) const;
    QString buildImageSQL(const QString& item, const QString& location = {}) const;
    std::vector<ImageRow> imageRows(const QString& sql) const;
    QString buildInsertSQL(const QString& item, const ImageRow& row) const;
    int getNextImageID() const;
    int getNextPosition(const QString& item) const;
    bool confirmUniqueFilename(const QString& location) const;
    void storePrimary(const QString& item, const QString& location);

    int m_storeId = 0;
};

} // namespace velmark

#pragma once

#include "pictures/handlers/pos2009/form_POS2009ImageBrowser.h"
#include "pictures/handlers/unit_imgHandlerBase.h"

namespace velmark {

/// POS 2009: pictures are rows of FileStorage, which are never deleted. The item's PhotoID names its main picture, and
/// brisklane_productphotos links further ones.
class TimgHandlerPOS2009 : public TimgHandlerBase
{
public:
    using TimgHandlerBase::TimgHandlerBase;

    bool IsActive() override { return true; }
    bool supportsMultipleImages() const override;
    bool imageHasChanged(std::optional<QByteArray>& imageData) override;
    bool setProductPictureByFilename(const QString& fileName, TVELSourceFilename rule) override;
    QString selectNewPicture(const QString& initialDirectory) override;
    void getPictures(const QString& itemId, const TLoadPictureCallback& deliver) override;
    int addImage(const QString& itemId, const QString& fileName, const TLoadPictureCallback& deliver,
                 TVELSourceFilename rule) override;
    bool deleteImage(const TPhotoInfo& info) override;

private:
    TfrmFileCenter& fileCenter();
    int itemPhotoID() const;
    void setItemPhotoID(int photoId);
    int promptForPicture();
    void linkPicture(int itemId, int photoId) const;
    int addImageByPhotoID(int itemId, int photoId, const TLoadPictureCallback& deliver) const;

    std::unique_ptr<TfrmFileCenter> m_fileCenter;
};

} // namespace velmark

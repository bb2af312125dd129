#pragma once

#include "pictures/handlers/unit_imgHandlerBase.h"

namespace velmark {

/// One picture per item: a file in the picture directory, whose row of Brisklane_Images the item's PhotoID names.
class TimgHandlerUNIFY : public TimgHandlerBase
{
public:
    using TimgHandlerBase::TimgHandlerBase;

    bool IsActive() override { return true; }
    bool supportsMultipleImages() const override;
    bool imageHasChanged(std::optional<QByteArray>& imageData) override;
    bool setProductPictureByFilename(const QString& fileName, TVELSourceFilename rule) override;

private:
    PictureFileOwner ownerOf(const QString& name) const;
    qint64 registerPicture(const QString& name) const;
};

} // namespace velmark

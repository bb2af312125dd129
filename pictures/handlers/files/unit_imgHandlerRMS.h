#pragma once

#include "pictures/handlers/unit_imgHandlerBase.h"

namespace velmark {

/// One picture per item: a file in the picture directory that the item's PictureName names.
class TimgHandlerRMS : public TimgHandlerBase
{
public:
    using TimgHandlerBase::TimgHandlerBase;

    bool IsActive() override;
    bool imageHasChanged(std::optional<QByteArray>& imageData) override;
    bool setProductPictureByFilename(const QString& fileName, TVELSourceFilename rule) override;
    QString selectNewPicture(const QString& initialDirectory) override;

private:
    PictureFileOwner ownerOf(const QString& name) const;
    QString pictureName() const;
};

} // namespace velmark

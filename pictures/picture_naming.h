#pragma once

#include "pictures/VEL_constants.h"

namespace velmark {

/// What the name of an item's stored picture is made from.
struct PictureNaming
{
    ImageNamingConvention convention = ImageNamingConvention::ItemDescription;
    QString lookupCode;
    QString description;
    QString key;
    /// How many pictures the item already shows in its gallery.
    int pictureCount = 0;
    /// The picture directory, in which a shortened name must be free.
    QString directory;
};

/// The bare file name, of at most 50 characters, under which a picture from `sourceFile` is stored.
QString destinationFileName(const QString& sourceFile, TVELSourceFilename rule, const PictureNaming& naming);

} // namespace velmark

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
    /// The picture directory, in which a numbered name must be free.
    QString directory;
    /// Without it, nobody names any file.
    TPictureFileOwnerFunc ownerOf;
};

/// The bare file name, of at most 50 characters, under which a picture from `sourceFile` is stored. It is never one
/// that another item names: such a name, like one that is too long, gives way to a numbered one.
QString destinationFileName(const QString& sourceFile, TVELSourceFilename rule, const PictureNaming& naming);

} // namespace velmark

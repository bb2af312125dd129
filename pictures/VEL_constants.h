#pragma once

#include <QString>

#include <functional>

namespace velmark {

/// Whether a stored picture may keep the name of the file that it came from.
enum class TVELSourceFilename {
    velAllowSourceFilename,  ///< When the user's naming convention says so.
    velForbidSourceFilename, ///< Never: the name is derived from the item.
    velForceSourceFilename,  ///< Always.
};

/// What stored pictures are named after. "settings.ini" stores these numbers.
enum class ImageNamingConvention { ItemLookupCode = 0, ItemDescription = 1, Filename = 2 };

/// Who, in the POS's store, names a picture file.
enum class PictureFileOwner { Nobody, ThisItem, AnotherItem };
/// Tells who names the picture file of that bare name.
using TPictureFileOwnerFunc = std::function<PictureFileOwner(const QString& name)>;

/// Writes one trace line.
using TDebugProc = std::function<void(const QString& message)>;

} // namespace velmark

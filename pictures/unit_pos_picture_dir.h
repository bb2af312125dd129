#pragma once

#include "pictures/VEL_constants.h"
#include "pictures/picture_store.h"

#include <optional>

namespace velmark {

/// Where the picture directory came from.
enum class blPOSPathType {
    pathUnknown,
    pathCustom,        ///< The user chose it.
    pathVEL,           ///< It is configured for the whole machine.
    pathPOS,           ///< It belongs to the POS installation.
    pathNotApplicable, ///< The edition keeps its pictures in the database.
};

/// The folder of an edition's picture files.
struct PictureDirectory
{
    /// With forward slashes, and a trailing one.
    QString path;
    blPOSPathType type = blPOSPathType::pathUnknown;
};

/// Finds the directory, falling back on one under the user's pictures, and tries to create it when it is missing.
/// The edition code names the registry values of the user's and the machine's own choice.
PictureDirectory GetPOSPictureDirectory(const QString& editionCode, PictureDirectorySource source,
                                        const TDebugProc& trace);

/// The picture directory that a Retail Hero configuration file names. Throws when the file is not well-formed.
std::optional<QString> ReadRMHPicturePath(const QString& fileName);

void setCustomPictureDirectory(const QString& editionCode, const QString& folder);
/// False when the user had chosen none.
bool removeCustomPictureDirectory(const QString& editionCode);

} // namespace velmark

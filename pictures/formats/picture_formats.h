#pragma once

#include <QString>

/// The picture files that the program accepts, by extension.
namespace velmark {

/// A file dialog's filter for all of them together and for each.
QString pictureFileFilter();

/// Whether the file loads in the format of its extension or, failing that, in one that its header mentions.
bool isLoadablePicture(const QString& fileName);

} // namespace velmark

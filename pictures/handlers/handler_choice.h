#pragma once

#include "pictures/handlers/unit_imgHandlerBase.h"

#include <memory>

namespace velmark {

/// The picture handler for the host's edition.
std::unique_ptr<TimgHandlerBase> createPictureHandler(ItemEditorHost& host,
                                                      TGetDestCopyFilenameProc getDestCopyFilename);

} // namespace velmark

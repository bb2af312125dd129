#pragma once

#include "pictures/handlers/unit_imgHandlerBase.h"

#include <memory>

namespace velmark {

/// The picture handler that the host's picture store names.
std::unique_ptr<TimgHandlerBase> createPictureHandler(ItemEditorHost& host,
                                                      TGetDestCopyFilenameProc getDestCopyFilename);

} // namespace velmark

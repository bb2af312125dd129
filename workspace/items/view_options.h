#pragma once

#include "pictures/VEL_constants.h"

namespace velmark {

/// The choices of the Options menu that other jobs go by.
struct ViewOptions
{
    bool showNavigationFields = true;
    bool showExtendedEditor = true;
    bool useNotes = false;
    ImageNamingConvention imageNaming{};
};

} // namespace velmark

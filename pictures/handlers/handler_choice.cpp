#include "pictures/handlers/handler_choice.h"

#include "pictures/handlers/unit_imgHandlerCRE.h"
#include "pictures/handlers/unit_imgHandlerRMS.h"

namespace velmark {

namespace {

using Factory = std::unique_ptr<TimgHandlerBase> (*)(ItemEditorHost&, TGetDestCopyFilenameProc);

template <typename Handler>
std::unique_ptr<TimgHandlerBase> create(ItemEditorHost& host, TGetDestCopyFilenameProc getDestCopyFilename)
{
    return std::make_unique<Handler>(host, std::move(getDestCopyFilename));
}

} // namespace

std::unique_ptr<TimgHandlerBase> createPictureHandler(ItemEditorHost& host,
                                                      TGetDestCopyFilenameProc getDestCopyFilename)
{
    static const QMap<QString, Factory> factories{
        {"PACRE", create<TimgHandlerCRE>},
    };
    return factories.value(host.editionCode(), create<TimgHandlerRMS>)(host, std::move(getDestCopyFilename));
}

} // namespace velmark

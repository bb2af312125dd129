#include "pictures/handlers/handler_choice.h"

#include "pictures/handlers/blobs/unit_imgHandlerLSONE.h"
#include "pictures/handlers/blobs/unit_imgHandlerNAVISION.h"
#include "pictures/handlers/blobs/unit_imgHandlerQBPOS.h"
#include "pictures/handlers/files/unit_imgHandlerCRE.h"
#include "pictures/handlers/files/unit_imgHandlerRMS.h"
#include "pictures/handlers/files/unit_imgHandlerUNIFY.h"
#include "pictures/handlers/pos2009/unit_imgHandlerPOS2009.h"
#include "pictures/handlers/system_five/unit_imgHandlerSYSFI.h"

namespace velmark {

namespace {

template <typename Handler>
std::unique_ptr<TimgHandlerBase> create(ItemEditorHost& host, TGetDestCopyFilenameProc getDestCopyFilename)
{
    return std::make_unique<Handler>(host, std::move(getDestCopyFilename));
}

} // namespace

std::unique_ptr<TimgHandlerBase> createPictureHandler(ItemEditorHost& host,
                                                      TGetDestCopyFilenameProc getDestCopyFilename)
{
    using enum PictureHandlerKind;
    switch (host.pictureStore().handler) {
    case Cre:
        return create<TimgHandlerCRE>(host, std::move(getDestCopyFilename));
    case LsOne:
        return create<TimgHandlerLSONE>(host, std::move(getDestCopyFilename));
    case Navision:
        return create<TimghandlerNAVISION>(host, std::move(getDestCopyFilename));
    case SystemFive:
        return create<TimghandlerSYSFI>(host, std::move(getDestCopyFilename));
    case Unify:
        return create<TimgHandlerUNIFY>(host, std::move(getDestCopyFilename));
    case QuickBooks:
        return create<TimghandlerQBPOS>(host, std::move(getDestCopyFilename));
    case Pos2009:
        return create<TimgHandlerPOS2009>(host, std::move(getDestCopyFilename));
    case Rms:
        break;
    }
    return create<TimgHandlerRMS>(host, std::move(getDestCopyFilename));
}

} // namespace velmark

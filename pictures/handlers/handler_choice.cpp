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
        {"PACRE", create<TimgHandlerCRE>},      {"LSONE", create<TimgHandlerLSONE>},
        {"MSNAV", create<TimghandlerNAVISION>}, {"SYSFI", create<TimghandlerSYSFI>},
        {"UNIFY", create<TimgHandlerUNIFY>},    {"QBPOS", create<TimghandlerQBPOS>},
        {"POSV3", create<TimgHandlerPOS2009>},
    };
    return factories.value(host.editionCode(), create<TimgHandlerRMS>)(host, std::move(getDestCopyFilename));
}

} // namespace velmark

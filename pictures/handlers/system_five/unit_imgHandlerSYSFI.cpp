#include "pictures/handlers/system_five/unit_imgHandlerSYSFI.h"

#include "pictures/handlers/system_five/sysfive_blob_store.h"
#include "pictures/handlers/system_five/sysfive_memo.h"
#include "platform/system/files.h"

#include <QDir>

namespace velmark {

namespace {
constexpr int longestSide = 1024;
constexpr int jpegQuality = 85;
} // namespace

std::optional<QByteArray> TimghandlerSYSFI::primaryPicture()
{
    const std::optional<int> key = store().primaryPicture(getItemID());
    return key ? std::optional(store().loadChunkedBlobs(*key)) : std::nullopt;
}

QString TimghandlerSYSFI::gallerySQL()
{
    return store().buildImageSQL(getItemID());
}

auto TimghandlerSYSFI::galleryPicture(const Record& row) -> std::optional<StoredPicture>
{
    const int key = row.value("BlobHeadUnique").toInt();
    try {
        // System Five links any kind of file to an item.
        if (const auto picture = LoadImageStreamAsJpeg(store().loadChunkedBlobs(key))) {
            return StoredPicture{row.text("DataFileName").trimmed(),
                                 picture->jpegData(),
                                 {key, itemKey(), row.value("MetaIndex").toInt() == 0}};
        }
        DebugLog("getPictures: FAILED to load image as JPEG. Blob ID:" + QString::number(key));
    } catch (const Error&) {
        DebugLog("getPictures: FAILED to load image via callback. Blob ID:" + QString::number(key));
    }
    return std::nullopt;
}

bool TimghandlerSYSFI::needsPrimaryPicture()
{
    return !store().primaryPicture(getItemID());
}

void TimghandlerSYSFI::storePrimary(const QString& fileName, TVELSourceFilename)
{
    const StoredPicture picture = loadResizedJpegFile(fileName);
    store().writePrimaryPicture(requireItemID(), picture.name, picture.data);
    DebugLog("Set Product Picture from " + fileName);
}

auto TimghandlerSYSFI::storeFurther(const QString& fileName) -> std::optional<StoredPicture>
{
    const StoredPicture picture = loadResizedJpegFile(fileName);
    const int itemId = requireItemID();
    const std::optional<int> namesake = store().pictureNamed(itemId, bareFileName(fileName));
    const int key = store().writePicture(itemId, namesake, picture.name, picture.data);
    return StoredPicture{bareFileName(picture.name), picture.data, {key, itemKey()}};
}

bool TimghandlerSYSFI::deleteImage(const TPhotoInfo& info)
{
    const bool deleted = tryDelete([&] { store().deleteImageByBlobID(info.ItemID.toInt(), info.PhotoID); });
    if (!deleted)
        DebugLog("deleteImage: FAILED TO UNLINK!?");
    return deleted;
}

DataMemo* TimghandlerSYSFI::createCustomExtendedDescControl(QWidget* owner)
{
    return new TBriskSysFiveDBMemo([this] { return getItemID(); }, trace(), owner);
}

void TimghandlerSYSFI::triggerRecordChanged(DataMemo& memo)
{
    auto& own = dynamic_cast<TBriskSysFiveDBMemo&>(memo);
    own.follow(Dataset());
    own.ReloadMemo();
}

/// The file as it is stored: shrunk, as JPEG, and named by its checksum within the file's own directory.
auto TimghandlerSYSFI::loadResizedJpegFile(const QString& fileName) -> StoredPicture
{
    const auto jpeg = ResizeImageStreamToJpeg(files::read(fileName), longestSide, longestSide, jpegQuality);
    if (!jpeg)
        refusePicture();
    return {QFileInfo(fileName).dir().filePath(getChecksumFromStream(*jpeg) + ".jpg"), *jpeg};
}

TDebugProc TimghandlerSYSFI::trace() const
{
    return std::bind_front(&ItemEditorHost::DebugLog, &host());
}

SysFiveBlobStore TimghandlerSYSFI::store() const
{
    return {connection(), trace()};
}

/// 0 without a current item.
int TimghandlerSYSFI::getItemID()
{
    return IsActive() ? int(Dataset()[keyField()].asInteger()) : 0;
}

int TimghandlerSYSFI::requireItemID()
{
    if (getItemID() == 0)
        throw Error("The picture cannot be stored, because the item has no System Five item number.");
    return getItemID();
}

} // namespace velmark

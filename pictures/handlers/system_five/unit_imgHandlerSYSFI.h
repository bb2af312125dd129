#pragma once

#include "pictures/handlers/blobs/blob_picture_handler.h"

namespace velmark {

class SysFiveBlobStore;

/// System Five: pictures and the extended description are chunked blobs, so it brings a memo of its own.
class TimghandlerSYSFI : public BlobPictureHandler
{
public:
    using BlobPictureHandler::BlobPictureHandler;

    bool deleteImage(const TPhotoInfo& info) override;
    DataMemo* createCustomExtendedDescControl(QWidget* owner) override;
    void triggerRecordChanged(DataMemo& memo) override;

private:
    QString keyField() const override { return "ItemID"; }
    std::optional<QByteArray> primaryPicture() override;
    QString gallerySQL() override;
    std::optional<StoredPicture> galleryPicture(const Record& row) override;
    bool needsPrimaryPicture() override;
    void storePrimary(const QString& fileName, TVELSourceFilename rule) override;
    std::optional<StoredPicture> storeFurther(const QString& fileName) override;

    static StoredPicture loadResizedJpegFile(const QString& fileName);
    TDebugProc trace() const;
    SysFiveBlobStore store() const;
    int getItemID();
    int requireItemID();
};

} // namespace velmark

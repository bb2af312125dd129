#pragma once

#include "pictures/handlers/unit_imgHandlerBase.h"
#include "pictures/thumbnail_viewer.h"

namespace velmark {

/// The thumbnails of an item's stored pictures, with the menu that adds and deletes them.
class PictureGallery : public ThumbnailViewer
{
    Q_OBJECT

public:
    explicit PictureGallery(TDebugProc trace, QWidget* parent = nullptr);

    /// Adds the pictures that a handler delivers, provided that they are JPEG and not yet shown.
    TLoadPictureCallback loadPictureCallback();
    std::optional<TPhotoInfo> selectedPhoto() const;
    void removePhoto(int photoId);

signals:
    void addRequested();
    void deleteRequested();

private:
    int loadPicture(const QString& fileName, const QByteArray& fileData, const TPhotoInfo& info);
    QListWidgetItem* findPhoto(int photoId) const;

    TDebugProc m_trace;
};

} // namespace velmark

#include "pictures/picture_gallery.h"

#include "pictures/formats/image_decoding.h"

#include <QAction>

namespace velmark {

namespace {

TPhotoInfo photoOf(const QListWidgetItem& item)
{
    return item.data(Qt::UserRole).value<TPhotoInfo>();
}

} // namespace

PictureGallery::PictureGallery(TDebugProc trace, QWidget* parent)
    : ThumbnailViewer({220, 170}, parent)
    , m_trace(std::move(trace))
{
    setSelectionMode(ExtendedSelection);

    addAction("&Add Image..", this, &PictureGallery::addRequested)->setObjectName("AddImage");
    addAction(QString())->setSeparator(true);
    QAction* deleteImage = addAction("&Delete Image", this, &PictureGallery::deleteRequested);
    deleteImage->setObjectName("DeleteImage");
    deleteImage->setEnabled(false);
    connect(this, &QListWidget::itemSelectionChanged, deleteImage,
            [this, deleteImage] { deleteImage->setEnabled(selectedItem() != nullptr); });
}

TLoadPictureCallback PictureGallery::loadPictureCallback()
{
    return std::bind_front(&PictureGallery::loadPicture, this);
}

std::optional<TPhotoInfo> PictureGallery::selectedPhoto() const
{
    const QListWidgetItem* selected = selectedItem();
    return selected ? std::optional(photoOf(*selected)) : std::nullopt;
}

void PictureGallery::removePhoto(int photoId)
{
    delete findPhoto(photoId);
}

int PictureGallery::loadPicture(const QString& fileName, const QByteArray& fileData, const TPhotoInfo& info)
{
    if (findPhoto(info.PhotoID)) {
        m_trace(QString("Duplicate image detected -- photoID: %1").arg(info.PhotoID));
        return -1;
    }
    const QImage picture = decodeImage(fileData, ImageEncoding::Jpeg, pictureBox());
    if (picture.isNull()) {
        m_trace(QString("Aborting image load -- stream is not a JPEG- photoID: %1").arg(info.PhotoID));
        return -1;
    }
    addPicture(picture, fileName, fileName).setData(Qt::UserRole, QVariant::fromValue(info));
    return count() - 1;
}

QListWidgetItem* PictureGallery::findPhoto(int photoId) const
{
    for (int row = 0; row < count(); ++row) {
        if (photoOf(*item(row)).PhotoID == photoId)
            return item(row);
    }
    return nullptr;
}

} // namespace velmark

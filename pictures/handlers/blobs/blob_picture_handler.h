#pragma once

#include "pictures/formats/resample.h"
#include "pictures/handlers/unit_imgHandlerBase.h"

namespace velmark {

/// The steps shared by the handlers that keep several pictures per item in the database, found by one item field.
class BlobPictureHandler : public TimgHandlerBase
{
public:
    using TimgHandlerBase::TimgHandlerBase;

    bool IsActive() final { return hasItemField(keyField()); }
    bool supportsMultipleImages() const final { return true; }
    bool imageHasChanged(std::optional<QByteArray>& imageData) final;
    bool setProductPictureByFilename(const QString& fileName, TVELSourceFilename rule) final;
    void getPictures(const QString& itemId, const TLoadPictureCallback& deliver) final;
    int addImage(const QString& itemId, const QString& fileName, const TLoadPictureCallback& deliver,
                 TVELSourceFilename rule) final;

protected:
    struct StoredPicture
    {
        QString name;
        QByteArray data;
        TPhotoInfo info;
    };

    /// The item dataset's field that tells whose pictures to show.
    virtual QString keyField() const = 0;
    /// Changes whenever the row comes to stand for another primary picture.
    virtual QString pictureKey() const { return itemKey(); }
    virtual std::optional<QByteArray> primaryPicture() = 0;
    /// By default the item is shown as having no picture.
    virtual void primaryPictureFailed(const DatabaseError& error) const;
    /// The query for the gallery, and the picture of each of its rows; a row without one is left out.
    virtual QString gallerySQL() = 0;
    virtual std::optional<StoredPicture> galleryPicture(const Record& row) = 0;

    /// Whether a picture that is added must become the primary one.
    virtual bool needsPrimaryPicture() = 0;
    virtual void storePrimary(const QString& fileName, TVELSourceFilename rule) = 0;
    /// Nothing when the item has that picture already.
    virtual std::optional<StoredPicture> storeFurther(const QString& fileName) = 0;

    QString itemKey() const { return Dataset()[keyField()].asString(); }
    /// The column's bytes in the query's first row, if there is one.
    std::optional<QByteArray> firstBlob(const QString& sql, const QString& column) const;
    /// Runs the statements of a deletion, all or none. A failure is shown and gives false.
    bool tryDelete(const std::function<void()>& statements) const;

    /// Throws the refusal that the user sees when the data is no picture.
    static TBriskJpegImage decodePicture(const QByteArray& data);
    [[noreturn]] static void refusePicture();
    /// What the POS products store for "never".
    static QDateTime zeroDateTime();
};

} // namespace velmark

#include "pictures/formats/resample.h"

#include "pictures/formats/image_decoding.h"
#include "platform/system/error.h"

#include <QBuffer>
#include <QPainter>

namespace velmark {

namespace {

QImage onWhite(const QImage& bitmap)
{
    if (!bitmap.hasAlphaChannel())
        return bitmap;
    QImage opaque(bitmap.size(), QImage::Format_RGB32);
    opaque.fill(Qt::white);
    QPainter(&opaque).drawImage(opaque.rect(), bitmap);
    return opaque;
}

} // namespace

void TBriskJpegImage::Assign(const QImage& bitmap)
{
    m_jpegData.clear();
    m_bitmap = onWhite(bitmap);
    m_size = m_bitmap.size();
}

QImage TBriskJpegImage::bitmap(QSize box) const
{
    if (!m_jpegData.isEmpty())
        return decodeImage(m_jpegData, ImageEncoding::Jpeg, box);
    return box.isValid() && !m_bitmap.isNull() ? DraftStretchBitmap(m_bitmap, fittedSize(m_size, box)) : m_bitmap;
}

QByteArray TBriskJpegImage::jpegData(int quality) const
{
    if (!m_jpegData.isEmpty())
        return m_jpegData;
    QBuffer encoded;
    return m_bitmap.save(&encoded, "jpeg", quality) ? encoded.data() : QByteArray();
}

std::optional<TBriskJpegImage> TBriskJpegImage::CreateThumbnail(int maxWidth, int maxHeight) const
{
    TBriskJpegImage thumbnail(bitmap({maxWidth, maxHeight}));
    if (thumbnail.size().isEmpty())
        return std::nullopt;
    thumbnail.SetOriginalMimeType(m_originalMimeType);
    return thumbnail;
}

std::optional<TBriskJpegImage> LoadImageStreamAsJpeg(const QByteArray& data)
{
    const std::optional<ImageEncoding> encoding = encodingOf(data);
    if (!encoding)
        return std::nullopt;

    TBriskJpegImage picture;
    if (encoding != ImageEncoding::Jpeg) {
        picture.Assign(decodeImage(data, *encoding));
    } else if (isDecodable(data, *encoding)) {
        picture.m_jpegData = data;
        picture.m_size = announcedSize(data, *encoding);
    }
    if (picture.size().isEmpty())
        return std::nullopt;
    picture.SetOriginalMimeType(mimeTypeOf(*encoding));
    return picture;
}

std::optional<QImage> FitImageStreamToBox(const QByteArray& data, int maxWidth, int maxHeight)
{
    const std::optional<ImageEncoding> encoding = encodingOf(data);
    const QImage fitted = encoding ? decodeImage(data, *encoding, {maxWidth, maxHeight}) : QImage();
    if (fitted.isNull())
        return std::nullopt;
    return onWhite(fitted);
}

std::optional<QByteArray> ResizeImageStreamToJpeg(const QByteArray& data, int maxWidth, int maxHeight, int quality)
{
    const std::optional<QImage> fitted = FitImageStreamToBox(data, maxWidth, maxHeight);
    if (!fitted)
        return std::nullopt;
    QByteArray jpeg = TBriskJpegImage(*fitted).jpegData(quality);
    if (jpeg.isEmpty())
        throw Error("Image resize resulted in empty stream!");
    return jpeg;
}

QImage DraftStretchBitmap(const QImage& source, QSize size)
{
    if (source.isNull())
        throw Error("Source bitmap too small");
    return source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace velmark

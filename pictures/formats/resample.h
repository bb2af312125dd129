#pragma once

#include <QByteArray>
#include <QImage>

#include <optional>

namespace velmark {

/// A picture that is saved as JPEG and remembers what it was decoded from.
class TBriskJpegImage
{
public:
    TBriskJpegImage() = default;
    explicit TBriskJpegImage(const QImage& bitmap) { Assign(bitmap); }

    /// Replaces the picture. JPEG has no transparency, so what is transparent becomes white.
    void Assign(const QImage& bitmap);

    QSize size() const { return m_size; }
    /// The pixels, shrunk to fit `box` when one is given.
    QImage bitmap(QSize box = {}) const;
    /// The picture as JPEG. Data that was loaded as JPEG comes back as it is, whatever the quality.
    QByteArray jpegData(int quality = 90) const;

    /// "image/jpeg", "image/png", "image/gif" or "image/bmp"; empty for a picture that was not decoded.
    const QString& OriginalMimeType() const { return m_originalMimeType; }
    void SetOriginalMimeType(const QString& type) { m_originalMimeType = type; }

    std::optional<TBriskJpegImage> CreateThumbnail(int maxWidth, int maxHeight) const;

private:
    friend std::optional<TBriskJpegImage> LoadImageStreamAsJpeg(const QByteArray& data);

    // One of the two holds the picture.
    QByteArray m_jpegData;
    QImage m_bitmap;
    QSize m_size;
    QString m_originalMimeType;
};

// These take JPEG, PNG, GIF or BMP data, and give nothing when it does not decode.
std::optional<TBriskJpegImage> LoadImageStreamAsJpeg(const QByteArray& data);
/// A picture that already fits is not enlarged.
std::optional<QImage> FitImageStreamToBox(const QByteArray& data, int maxWidth, int maxHeight);
/// Throws when the encoder gives nothing.
std::optional<QByteArray> ResizeImageStreamToJpeg(const QByteArray& data, int maxWidth, int maxHeight, int quality);

/// The whole source drawn at another size. Throws for an empty source.
QImage DraftStretchBitmap(const QImage& source, QSize size);

} // namespace velmark

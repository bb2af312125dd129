#pragma once

#include <QByteArray>
#include <QImage>

#include <optional>

/// Decoding of picture data that nobody vouches for. Data that is cut short, or too short for the size that its
/// header claims, is refused before any pixels are allocated.
namespace velmark {

enum class ImageEncoding { Jpeg, Png, Gif, Bmp };

/// The most bytes that a picture may unpack to.
inline constexpr qsizetype maxUnpackedSize = 256 * 1024 * 1024;

/// The encoding that the data's first bytes name.
std::optional<ImageEncoding> encodingOf(const QByteArray& data);
QString mimeTypeOf(ImageEncoding encoding);

/// The picture's size, read from its header; empty when the data is refused.
QSize announcedSize(const QByteArray& data, ImageEncoding encoding);
/// The first frame, shrunk to fit `box` when one is given; null when the data does not decode.
QImage decodeImage(const QByteArray& data, ImageEncoding encoding, QSize box = {});
/// Whether decodeImage() succeeds, without the cost of all the pixels.
bool isDecodable(const QByteArray& data, ImageEncoding encoding);

/// The size that fits the box with the same aspect ratio: never enlarged, and at least one pixel each way.
QSize fittedSize(QSize size, QSize box);

} // namespace velmark

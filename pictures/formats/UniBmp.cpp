#include "pictures/formats/UniBmp.h"

#include "pictures/formats/image_decoding.h"
#include "pictures/formats/lzrw1kh.h"
#include "platform/system/error.h"
#include "platform/system/files.h"

#include <QBuffer>
#include <QFile>
#include <QIcon>
#include <QPainter>
#include <QPicture>
#include <QtEndian>

namespace velmark {

namespace {

constexpr char magic[] = "LZRW";
constexpr char invalidBitmap[] = "Bitmap image is not valid";
constexpr qsizetype chunkSourceSize = 32768;
constexpr qsizetype blockBufferSize = 32784;

constexpr qsizetype fieldSize = 4;
constexpr qsizetype lzrHeaderSize = 8;
constexpr qsizetype reservedOffset = 6;
constexpr qsizetype compressionOffset = 30;
constexpr qsizetype bmpHeadersSize = 54;

bool hasMagicAt(const QByteArray& data, qsizetype offset)
{
    const QByteArray field = data.mid(offset, fieldSize);
    return field == magic || field == "WRZL";
}

template <typename Number>
QByteArray littleEndian(qsizetype value)
{
    QByteArray bytes(sizeof(Number), '\0');
    qToLittleEndian(Number(value), bytes.data());
    return bytes;
}

QByteArray packChunks(QByteArrayView source)
{
    QByteArray chunks;
    // A source that fills its last chunk gets an empty one after it, since only a short chunk ends the sequence.
    for (qsizetype at = 0; at <= source.size(); at += chunkSourceSize) {
        const QByteArray block = lzrw1kh::compress(source.sliced(at, std::min(chunkSourceSize, source.size() - at)));
        chunks += littleEndian<quint16>(block.size()) + block;
    }
    return chunks;
}

QByteArray unpackChunks(const QByteArray& data, qsizetype at)
{
    QByteArray unpacked;
    while (at + 2 <= data.size() && unpacked.size() <= maxUnpackedSize) {
        const qsizetype length = qFromLittleEndian<quint16>(data.constData() + at);
        at += 2;
        if (length > blockBufferSize || at + length > data.size())
            break;
        const QByteArray part = lzrw1kh::decompress(QByteArrayView(data).sliced(at, length), blockBufferSize);
        unpacked += part;
        if (part.size() < chunkSourceSize)
            return unpacked;
        at += length;
    }
    throw Error(invalidBitmap);
}

QByteArray resourceData(const QString& name)
{
    QFile resource(":/" + name);
    if (!resource.open(QIODevice::ReadOnly))
        throw Error("Invalid Resource");
    return resource.readAll();
}

QImage whiteBitmap(QSize size)
{
    QImage bitmap(size, QImage::Format_RGB32);
    bitmap.fill(Qt::white);
    return bitmap;
}

/// The image's top left corner on a white bitmap of that size.
QImage drawnOnWhite(const QImage& image, QSize size)
{
    QImage bitmap = whiteBitmap(size);
    if (!bitmap.isNull())
        QPainter(&bitmap).drawImage(image.rect(), image);
    return bitmap;
}

QImage largestImage(const QIcon& icon)
{
    QSize size;
    for (const QSize& available : icon.availableSizes())
        size = size.expandedTo(available);
    return icon.pixmap(size.isValid() ? size : QSize(32, 32), 1.0).toImage();
}

} // namespace

TUniBitmap TUniBitmap::CreateFromFile(const QString& fileName)
{
    TUniBitmap bitmap;
    bitmap.LoadFromFile(fileName);
    return bitmap;
}

TUniBitmap TUniBitmap::CreateFromStream(const QByteArray& data)
{
    TUniBitmap bitmap;
    bitmap.LoadFromStream(data);
    return bitmap;
}

QRect TUniBitmap::SetRect(int width, int height)
{
    m_bitmap = drawnOnWhite(m_bitmap, {width, height});
    return BmpRect();
}

QColor TUniBitmap::TransparentColor() const
{
    return m_bitmap.isNull() ? QColor() : m_bitmap.pixelColor(BmpRect().bottomLeft());
}

void TUniBitmap::SetSourceFileName(const QString& fileName)
{
    if (fileName != m_sourceFile)
        LoadFromFile(fileName);
}

const QImage& TUniBitmap::LoadFromStream(const QByteArray& data)
{
    if (hasMagicAt(data, 0))
        return LZRLoadFromStream(data);
    if (hasMagicAt(data, compressionOffset))
        return BMPLZRLoadFromStream(data);
    return loadBmp(data);
}

const QImage& TUniBitmap::LoadFromFile(const QString& fileName)
{
    LoadFromStream(files::read(fileName));
    m_sourceFile = fileName;
    return m_bitmap;
}

const QImage& TUniBitmap::LZRLoadFromStream(const QByteArray& data)
{
    return loadBmp(unpackChunks(data, lzrHeaderSize));
}

const QImage& TUniBitmap::BMPLZRLoadFromStream(const QByteArray& data)
{
    if (!hasMagicAt(data, compressionOffset) || qFromLittleEndian<qint32>(data.constData() + reservedOffset) <= 0)
        return m_bitmap;
    const QByteArray body = unpackChunks(data, bmpHeadersSize + fieldSize);
    QByteArray headers = data.first(bmpHeadersSize);
    headers.replace(reservedOffset, fieldSize, littleEndian<qint32>(0));
    headers.replace(compressionOffset, fieldSize, data.sliced(bmpHeadersSize, fieldSize));
    return loadBmp(headers + body);
}

QByteArray TUniBitmap::SaveToStream() const
{
    QBuffer bmp;
    if (!m_bitmap.save(&bmp, "bmp"))
        throw Error(invalidBitmap);
    return bmp.data();
}

QByteArray TUniBitmap::LZRSaveToStream() const
{
    const QByteArray bmp = SaveToStream();
    return magic + littleEndian<qint32>(bmp.size()) + packChunks(bmp);
}

QByteArray TUniBitmap::BMPLZRSaveToStream() const
{
    const QByteArray bmp = SaveToStream();
    QByteArray headers = bmp.first(bmpHeadersSize);
    headers.replace(reservedOffset, fieldSize, littleEndian<qint32>(bmp.size()));
    headers.replace(compressionOffset, fieldSize, magic);
    return headers + bmp.sliced(compressionOffset, fieldSize) + packChunks(QByteArrayView(bmp).sliced(bmpHeadersSize));
}

void TUniBitmap::LZRSaveToFile(const QString& fileName) const
{
    files::write(fileName, LZRSaveToStream());
}

void TUniBitmap::BMPLZRSaveToFile(const QString& fileName) const
{
    files::write(fileName, BMPLZRSaveToStream());
}

const QImage& TUniBitmap::LoadFromResourceName(const QString& name)
{
    return loadBmp(resourceData(name));
}

const QImage& TUniBitmap::LoadFromRCDATAName(const QString& name)
{
    return LoadFromStream(resourceData(name));
}

const QImage& TUniBitmap::LZRLoadFromResourceName(const QString& name)
{
    return LZRLoadFromStream(resourceData(name));
}

const QImage& TUniBitmap::BMPLZRLoadFromResourceName(const QString& name)
{
    return BMPLZRLoadFromStream(resourceData(name));
}

const QImage& TUniBitmap::LoadFromBitmap(const QImage& bitmap)
{
    return take(bitmap, "Invalid Bitmap-Picture");
}

const QImage& TUniBitmap::LoadFromPicture(const QImage& picture)
{
    return take(picture, "Invalid Picture");
}

const QImage& TUniBitmap::LoadFromHBitmap(const QPixmap& pixmap)
{
    return take(pixmap.toImage(), "Invalid Bitmap");
}

const QImage& TUniBitmap::LoadFromIcon(const QIcon& icon)
{
    return take(largestImage(icon), "Invalid Icon-Picture");
}

const QImage& TUniBitmap::LoadFromHIcon(const QIcon& icon)
{
    return take(largestImage(icon), "Invalid Icon");
}

const QImage& TUniBitmap::LoadFromMetaFile(const QPicture& drawing)
{
    const QRect bounds = drawing.boundingRect();
    QImage bitmap = whiteBitmap(bounds.size());
    if (!bitmap.isNull())
        QPainter(&bitmap).drawPicture(-bounds.topLeft(), drawing);
    return take(bitmap, "Invalid Metafile-Picture");
}

const QImage& TUniBitmap::loadBmp(const QByteArray& data)
{
    return take(decodeImage(data, ImageEncoding::Bmp), invalidBitmap);
}

const QImage& TUniBitmap::take(const QImage& image, const char* messageWhenNull)
{
    if (image.isNull())
        throw Error(messageWhenNull);
    m_bitmap = image.hasAlphaChannel() ? drawnOnWhite(image, image.size()) : image;
    return m_bitmap;
}

} // namespace velmark

#include "pictures/formats/image_decoding.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cmath>

namespace velmark {

namespace {

// Qt paints whatever is missing from a JPEG, GIF or BMP grey or black and reports success, hence these checks.

uchar byteAt(const QByteArray& data, qsizetype offset)
{
    return offset < data.size() ? uchar(data[offset]) : 0;
}

bool isWholeJpeg(const QByteArray& data)
{
    constexpr uchar startOfScan = 0xDA;
    // The segments are stepped over because one of them may hold a thumbnail, with an end marker of its own.
    for (qsizetype at = data.indexOf('\xFF', 2); at >= 0; at = data.indexOf('\xFF', at)) {
        const uchar marker = byteAt(data, at + 1);
        if (marker == startOfScan)
            return data.lastIndexOf("\xFF\xD9") > at;
        const bool isPadding = marker == 0xFF || marker == 0;
        at += isPadding ? 1 : 2 + (byteAt(data, at + 2) << 8 | byteAt(data, at + 3));
    }
    return false;
}

bool isWholePng(const QByteArray& data)
{
    return data.lastIndexOf("IEND") > 0;
}

bool isWholeGif(const QByteArray& data)
{
    const auto colourTableSize = [&](qsizetype flagsAt) {
        const uchar flags = byteAt(data, flagsAt);
        return flags & 0x80 ? 6 << (flags & 7) : 0;
    };
    const auto endOfSubBlocks = [&](qsizetype at) {
        while (const uchar length = byteAt(data, at))
            at += 1 + length;
        return at + 1;
    };

    qsizetype at = 13 + colourTableSize(10);
    while (at < data.size() && data[at] != ',')
        at = data[at] == '!' ? endOfSubBlocks(at + 2) : at + 1;
    return endOfSubBlocks(at + 11 + colourTableSize(at + 9)) <= data.size();
}

QSize gifScreenSize(const QByteArray& data)
{
    return {byteAt(data, 6) | byteAt(data, 7) << 8, byteAt(data, 8) | byteAt(data, 9) << 8};
}

bool isWholeBmp(const QByteArray& data)
{
    if (data.size() < 30)
        return false;
    const auto word = [&](int offset) { return qint64(qFromLittleEndian<quint16>(data.constData() + offset)); };
    const auto dword = [&](int offset) {
        return offset + 4 <= data.size() ? qint64(qFromLittleEndian<qint32>(data.constData() + offset)) : 0;
    };

    const bool hasCoreHeader = dword(14) == 12;
    const qint64 pixelBytes = data.size() - std::max(dword(10), 14 + dword(14));
    const bool isRunLengthEncoded = !hasCoreHeader && (dword(30) == 1 || dword(30) == 2);
    if (isRunLengthEncoded)
        return pixelBytes >= dword(34);

    const qint64 width = hasCoreHeader ? word(18) : dword(18);
    const qint64 height = hasCoreHeader ? word(20) : std::abs(dword(22));
    const qint64 rowBytes = (width * word(hasCoreHeader ? 24 : 28) + 31) / 32 * 4;
    return rowBytes > 0 && pixelBytes / rowBytes >= height;
}

struct Codec
{
    ImageEncoding encoding;
    const char* name;
    const char* signature;
    /// More than the encoding can achieve, even on a blank picture.
    qint64 maxPixelsPerByte;
    bool (*isWhole)(const QByteArray&);
};

constexpr std::array codecs{
    Codec{ImageEncoding::Jpeg, "jpeg", "\xFF\xD8", 1024, isWholeJpeg},
    Codec{ImageEncoding::Png, "png", "\x89PNG", 8300, isWholePng},
    Codec{ImageEncoding::Gif, "gif", "GIF", 4096, isWholeGif},
    Codec{ImageEncoding::Bmp, "bmp", "BM", 4096, isWholeBmp},
};

const Codec& codecOf(ImageEncoding encoding)
{
    return *std::ranges::find(codecs, encoding, &Codec::encoding);
}

/// Qt lets pixels name colours that the palette lacks, and then reads past its end to draw them.
QImage withWholePalette(QImage image)
{
    if (image.colorCount() == 0)
        return image;
    int colours = 2;
    for (int y = 0; image.depth() == 8 && y < image.height(); ++y) {
        const uchar* const row = image.constScanLine(y);
        colours = std::max(colours, *std::max_element(row, row + image.width()) + 1);
    }
    if (QList<QRgb> palette = image.colorTable(); palette.size() < colours) {
        palette.resize(colours, qRgb(0, 0, 0));
        image.setColorTable(palette);
    }
    return image;
}

/// Reads data in one encoding and no other.
class Reader
{
public:
    Reader(const QByteArray& data, ImageEncoding encoding)
    {
        const Codec& codec = codecOf(encoding);
        if (!data.startsWith(codec.signature) || !codec.isWhole(data))
            return;
        m_buffer.setData(data);
        m_reader.setDevice(&m_buffer);
        m_reader.setFormat(codec.name);
        m_reader.setAutoDetectImageFormat(false);
        QSize size = m_reader.size();
        if (encoding == ImageEncoding::Gif) // Qt may announce a small frame and still allocate the whole screen.
            size = size.expandedTo(gifScreenSize(data));
        if (qint64(size.width()) * size.height() <= codec.maxPixelsPerByte * data.size())
            m_size = size;
    }

    QSize size() const { return m_size; }
    QImage read() { return withWholePalette(m_reader.read()); }
    QImage read(QSize size)
    {
        m_reader.setScaledSize(size);
        return read();
    }

private:
    QBuffer m_buffer;
    QImageReader m_reader;
    QSize m_size;
};

int roundedToEven(double length)
{
    return std::max(1, int(std::nearbyint(length)));
}

} // namespace

std::optional<ImageEncoding> encodingOf(const QByteArray& data)
{
    for (const Codec& codec : codecs) {
        if (data.startsWith(codec.signature))
            return codec.encoding;
    }
    return std::nullopt;
}

QString mimeTypeOf(ImageEncoding encoding)
{
    return QString("image/") + codecOf(encoding).name;
}

QSize announcedSize(const QByteArray& data, ImageEncoding encoding)
{
    return Reader(data, encoding).size();
}

QImage decodeImage(const QByteArray& data, ImageEncoding encoding, QSize box)
{
    Reader reader(data, encoding);
    if (reader.size().isEmpty())
        return {};
    if (!box.isValid() || fittedSize(reader.size(), box) == reader.size())
        return reader.read();
    // Only JPEG can shrink while it decodes, which spares most of the work.
    if (encoding == ImageEncoding::Jpeg)
        return reader.read(fittedSize(reader.size(), box));
    const QImage whole = reader.read();
    if (whole.isNull())
        return {};
    return whole.scaled(fittedSize(whole.size(), box), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

bool isDecodable(const QByteArray& data, ImageEncoding encoding)
{
    return !decodeImage(data, encoding, encoding == ImageEncoding::Jpeg ? QSize(64, 64) : QSize()).isNull();
}

QSize fittedSize(QSize size, QSize box)
{
    if (size.isEmpty())
        return size;
    box = box.expandedTo({1, 1});
    const double aspect = double(size.width()) / size.height();
    if (size.width() > box.width())
        size = {box.width(), roundedToEven(box.width() / aspect)};
    if (size.height() > box.height())
        size = {roundedToEven(aspect * box.height()), box.height()};
    return size;
}

} // namespace velmark

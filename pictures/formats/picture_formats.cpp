#include "pictures/formats/picture_formats.h"

#include "pictures/formats/SGIFImg.h"
#include "pictures/formats/image_decoding.h"
#include "platform/system/files.h"

#include <QFileInfo>

#include <algorithm>

namespace velmark {

namespace {

template <typename Bitmap>
bool loadsInto(const QByteArray& data)
{
    try {
        return !Bitmap().LoadFromStream(data).isNull();
    } catch (const Error&) {
        return false;
    }
}

template <ImageEncoding encoding>
bool decodesAs(const QByteArray& data)
{
    return isDecodable(data, encoding);
}

struct PictureFormat
{
    const char* extension;
    const char* description;
    bool (*loads)(const QByteArray& data);
};

constexpr PictureFormat formats[] = {
    {"jpg", "JPEG Image File", decodesAs<ImageEncoding::Jpeg>},
    {"jpeg", "JPEG Image File", decodesAs<ImageEncoding::Jpeg>},
    {"png", "Portable Network Graphics", decodesAs<ImageEncoding::Png>},
    {"gif", "GIF-Format", loadsInto<TSGIFBitmap>},
    {"bmp", "BMP-Format", loadsInto<TUniBitmap>},
    {"blz", "BLZ-Format", loadsInto<TUniBitmap>},
    {"dib", "DIB-Format", loadsInto<TUniBitmap>},
};

bool sniffPictureFile(const QByteArray& data)
{
    constexpr qsizetype headerSize = 122;
    if (data.size() <= headerSize)
        return false;
    QByteArray letters = data.first(headerSize);
    letters.removeIf([](char byte) { return byte < 'A' || byte > 'Z'; });

    if (letters.contains("GIF"))
        return isDecodable(data, ImageEncoding::Gif);
    if (letters.contains("JFIF") || letters.contains("JPG") || letters.contains("JPEG"))
        return isDecodable(data, ImageEncoding::Jpeg);
    return letters.contains("BM") && isDecodable(data, ImageEncoding::Bmp);
}

} // namespace

QString pictureFileFilter()
{
    QStringList patterns;
    QStringList entries;
    for (const PictureFormat& format : formats) {
        patterns << QString("*.") + format.extension;
        entries << QString("%1 (%2)").arg(format.description, patterns.last());
    }
    entries.prepend(QString("All (%1)").arg(patterns.join(' ')));
    return entries.join(";;");
}

bool isLoadablePicture(const QString& fileName)
{
    const QFileInfo file(fileName);
    if (!file.isFile() || file.size() > maxUnpackedSize)
        return false;
    QByteArray data;
    try {
        data = files::read(fileName);
    } catch (const Error&) {
        return false;
    }
    const QString extension = file.suffix().toLower();
    const auto loads = [&](const PictureFormat& format) { return extension == format.extension && format.loads(data); };
    return std::ranges::any_of(formats, loads) || sniffPictureFile(data);
}

} // namespace velmark

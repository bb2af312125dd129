#include "tests/support/zip_archive.h"

#include <QDataStream>
#include <QIODevice>

#include <zlib.h>

namespace velmark::test {

QByteArray zipArchive(const QList<std::pair<QByteArray, QByteArray>>& members, ZipMethod method, ZipFields fields)
{
    constexpr quint32 inZip64 = 0xFFFFFFFF;
    const bool zip64 = fields == ZipFields::Zip64;
    QByteArray archive;
    QByteArray directory;
    QDataStream body(&archive, QIODevice::WriteOnly);
    QDataStream listing(&directory, QIODevice::WriteOnly);
    body.setByteOrder(QDataStream::LittleEndian);
    listing.setByteOrder(QDataStream::LittleEndian);

    for (const auto& member : members) {
        const QByteArray& name = member.first;
        const QByteArray& content = member.second;
        // A ZIP member is the bare deflate stream, without the length, header and checksum that qCompress adds.
        const QByteArray packed = method == ZipMethod::Deflated ? qCompress(content).sliced(6).chopped(4) : content;
        const quint16 code = method == ZipMethod::Deflated ? Z_DEFLATED : 0;
        const auto checksum = quint32(crc32(0, reinterpret_cast<const Bytef*>(content.data()), uInt(content.size())));
        const auto describe = [&](QDataStream& out, bool inExtra) {
            out << quint16(20) << quint16(0) << code << quint32(0) << checksum
                << (inExtra ? inZip64 : quint32(packed.size())) << (inExtra ? inZip64 : quint32(content.size()))
                << quint16(name.size()) << quint16(inExtra ? 28 : 0);
        };
        listing << quint32(0x02014b50) << quint16(zip64 ? 45 : 20);
        describe(listing, zip64);
        listing << quint16(0) << quint16(0) << quint16(0) << quint32(0) << (zip64 ? inZip64 : quint32(archive.size()));
        listing.writeRawData(name.data(), int(name.size()));
        if (zip64) {
            listing << quint16(0x0001) << quint16(24) << quint64(content.size()) << quint64(packed.size())
                    << quint64(archive.size());
        }

        body << quint32(0x04034b50);
        describe(body, false);
        body.writeRawData(name.data(), int(name.size()));
        body.writeRawData(packed.data(), int(packed.size()));
    }
    const auto count = quint16(members.size());
    const qsizetype directorySize = directory.size();
    if (zip64) {
        const qsizetype end64 = archive.size() + directorySize;
        listing << quint32(0x06064b50) << quint64(44) << quint16(45) << quint16(45) << quint32(0) << quint32(0)
                << quint64(count) << quint64(count) << quint64(directorySize) << quint64(archive.size());
        listing << quint32(0x07064b50) << quint32(0) << quint64(end64) << quint32(1);
        listing << quint32(0x06054b50) << quint32(0) << quint16(0xFFFF) << quint16(0xFFFF) << inZip64 << inZip64
                << quint16(0);
    } else {
        listing << quint32(0x06054b50) << quint32(0) << count << count << quint32(directorySize)
                << quint32(archive.size()) << quint16(0);
    }
    return archive + directory;
}

} // namespace velmark::test

#include "tests/support/zip_archive.h"

#include <QDataStream>
#include <QIODevice>

#include <zlib.h>

namespace velmark::test {

QByteArray zipArchive(const QList<std::pair<QByteArray, QByteArray>>& members, ZipMethod method)
{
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
        const auto describe = [&](QDataStream& out) {
            out << quint16(20) << quint16(0) << code << quint32(0) << checksum << quint32(packed.size())
                << quint32(content.size()) << quint16(name.size()) << quint16(0);
        };
        listing << quint32(0x02014b50) << quint16(20);
        describe(listing);
        listing << quint16(0) << quint16(0) << quint16(0) << quint32(0) << quint32(archive.size());
        listing.writeRawData(name.data(), int(name.size()));

        body << quint32(0x04034b50);
        describe(body);
        body.writeRawData(name.data(), int(name.size()));
        body.writeRawData(packed.data(), int(packed.size()));
    }
    const auto count = quint16(members.size());
    listing << quint32(0x06054b50) << quint32(0) << count << count << quint32(directory.size())
            << quint32(archive.size()) << quint16(0);
    return archive + directory;
}

} // namespace velmark::test

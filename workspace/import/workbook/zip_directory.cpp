#include "workspace/import/workbook/zip_directory.h"

#include "workspace/import/workbook/failures.h"

#include <QtEndian>

#include <libdeflate.h>

#include <cstring>
#include <limits>
#include <memory>

namespace velmark::workbook {

namespace {

enum Signature : quint32 {
    LocalHeader = 0x04034B50,
    DirectoryEntry = 0x02014B50,
    DirectoryEnd = 0x06054B50,
    Zip64DirectoryEnd = 0x06064B50,
    Zip64Locator = 0x07064B50,
};

enum Method : quint16 { Stored = 0, Deflated = 8 };

constexpr quint16 encryptedFlag = 1;
constexpr quint16 zip64Fields = 0x0001;
constexpr qint64 directoryEndSize = 22;
constexpr qint64 zip64LocatorSize = 20;
constexpr qint64 longestComment = 0xFFFF;
constexpr qint64 entrySize = 46;
constexpr qint64 localHeaderSize = 30;

/// A field that must lie within the bytes.
template <typename T>
T field(QByteArrayView bytes, qint64 offset)
{
    if (offset < 0 || offset > bytes.size() - qint64(sizeof(T)))
        throw damaged();
    return qFromLittleEndian<T>(bytes.data() + offset);
}

/// An offset or a size of 64 bits, which cannot be more than the archive holds.
qint64 within(QByteArrayView archive, quint64 value)
{
    if (value > quint64(archive.size()))
        throw damaged();
    return qint64(value);
}

/// The last record that ends the directory and whose comment fits into the archive.
qint64 findDirectoryEnd(QByteArrayView archive)
{
    const qint64 earliest = std::max<qint64>(0, archive.size() - directoryEndSize - longestComment);
    for (qint64 at = archive.size() - directoryEndSize; at >= earliest; --at) {
        if (field<quint32>(archive, at) == DirectoryEnd
            && at + directoryEndSize + field<quint16>(archive, at + 20) <= archive.size())
            return at;
    }
    throw damaged();
}

/// The directory's fields that are all ones stand for those of ZIP64, which follow in the order given.
void readZip64Fields(QByteArrayView extra, std::initializer_list<qint64*> values)
{
    constexpr quint32 saturated = 0xFFFFFFFF;
    for (qint64 at = 0; at + 4 <= extra.size();) {
        const auto id = field<quint16>(extra, at);
        const qint64 size = field<quint16>(extra, at + 2);
        const QByteArrayView fields = extra.sliced(at + 4, std::min(size, extra.size() - at - 4));
        at += 4 + size;
        if (id != zip64Fields)
            continue;
        qint64 next = 0;
        for (qint64* value : values) {
            if (*value == saturated) {
                *value = qint64(std::min<quint64>(field<quint64>(fields, next), std::numeric_limits<qint64>::max()));
                next += 8;
            }
        }
        return;
    }
}

void inflate(QByteArrayView packed, char* into, qint64 size)
{
    const std::unique_ptr<libdeflate_decompressor, decltype(&libdeflate_free_decompressor)> decompressor(
        libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
    if (!decompressor)
        throw std::bad_alloc();
    // Without a place for the size that it unpacked to, it must be exactly the size at hand.
    if (libdeflate_deflate_decompress(decompressor.get(), packed.data(), packed.size(), into, size, nullptr)
        != LIBDEFLATE_SUCCESS)
        throw damaged();
}

} // namespace

ZipDirectory::ZipDirectory(QByteArrayView archive)
    : m_archive(archive)
{
    constexpr quint16 mostEntries = 0xFFFF;
    constexpr quint32 saturated = 0xFFFFFFFF;
    const qint64 end = findDirectoryEnd(archive);
    qint64 count = field<quint16>(archive, end + 10);
    qint64 size = field<quint32>(archive, end + 12);
    qint64 offset = field<quint32>(archive, end + 16);
    const qint64 locator = end - zip64LocatorSize;
    if ((count == mostEntries || size == saturated || offset == saturated) && locator >= 0
        && field<quint32>(archive, locator) == Zip64Locator) {
        const qint64 zip64End = within(archive, field<quint64>(archive, locator + 8));
        if (field<quint32>(archive, zip64End) != Zip64DirectoryEnd)
            throw damaged();
        count = within(archive, field<quint64>(archive, zip64End + 32));
        size = within(archive, field<quint64>(archive, zip64End + 40));
        offset = within(archive, field<quint64>(archive, zip64End + 48));
    }
    readDirectory(offset, size, count);
}

void ZipDirectory::readDirectory(qint64 offset, qint64 size, qint64 count)
{
    if (offset > m_archive.size() || size > m_archive.size() - offset)
        throw damaged();
    const QByteArrayView directory = m_archive.sliced(offset, size);
    qint64 at = 0;
    for (qint64 index = 0; index < count; ++index) {
        if (field<quint32>(directory, at) != DirectoryEntry)
            throw damaged();
        Entry entry{.flags = field<quint16>(directory, at + 8),
                    .method = field<quint16>(directory, at + 10),
                    .checksum = field<quint32>(directory, at + 16),
                    .packedSize = field<quint32>(directory, at + 20),
                    .size = field<quint32>(directory, at + 24),
                    .headerOffset = field<quint32>(directory, at + 42)};
        const qint64 nameSize = field<quint16>(directory, at + 28);
        const qint64 extraSize = field<quint16>(directory, at + 30);
        const qint64 commentSize = field<quint16>(directory, at + 32);
        const qint64 next = at + entrySize + nameSize + extraSize + commentSize;
        if (next > directory.size())
            throw damaged();
        readZip64Fields(directory.sliced(at + entrySize + nameSize, extraSize),
                        {&entry.size, &entry.packedSize, &entry.headerOffset});
        // Of two members of one name, the first counts.
        const QByteArray name = directory.sliced(at + entrySize, nameSize).toByteArray();
        if (!m_entries.contains(name))
            m_entries.insert(name, entry);
        at = next;
    }
}

qint64 ZipDirectory::size(const QByteArray& name) const
{
    return entry(name).size;
}

QByteArray ZipDirectory::unpack(const QByteArray& name, qsizetype padding) const
{
    const Entry& member = entry(name);
    if (member.flags & encryptedFlag)
        throw encrypted();
    if (field<quint32>(m_archive, member.headerOffset) != LocalHeader)
        throw damaged();
    const qint64 data = member.headerOffset + localHeaderSize + field<quint16>(m_archive, member.headerOffset + 26)
                        + field<quint16>(m_archive, member.headerOffset + 28);
    if (data > m_archive.size() || member.packedSize > m_archive.size() - data)
        throw damaged();
    const QByteArrayView packed = m_archive.sliced(data, member.packedSize);

    if (member.method != Deflated && (member.method != Stored || member.packedSize != member.size))
        throw damaged();
    QByteArray bytes(member.size + padding, Qt::Uninitialized);
    if (member.method == Deflated)
        inflate(packed, bytes.data(), member.size);
    else
        std::memcpy(bytes.data(), packed.data(), member.size);
    std::memset(bytes.data() + member.size, 0, padding);
    // A flipped bit may well unpack to another price.
    if (libdeflate_crc32(0, bytes.constData(), member.size) != member.checksum)
        throw damaged();
    return bytes;
}

const ZipDirectory::Entry& ZipDirectory::entry(const QByteArray& name) const
{
    const auto found = m_entries.constFind(name);
    if (found == m_entries.cend())
        throw damaged();
    return *found;
}

} // namespace velmark::workbook

#include "workspace/import/workbook/checksum.h"

#include <QByteArray>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace velmark::test {
namespace {

/// The CRC-32 of ZIP archives one bit at a time, as its definition has it.
quint32 bitwise(quint32 checksum, QByteArrayView bytes)
{
    checksum = ~checksum;
    for (const char byte : bytes) {
        checksum ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            checksum = (checksum >> 1) ^ (0xEDB88320 & (0 - (checksum & 1)));
    }
    return ~checksum;
}

/// What the archive's reader makes of the two.
quint32 crc32(quint32 checksum, QByteArrayView bytes)
{
    const qsizetype folded = workbook::foldCrc32(checksum, bytes.data(), bytes.size());
    return bitwise(checksum, bytes.sliced(folded));
}

TEST(Checksum, IsTheCrcOfZipArchivesForEverySizeAndPlace)
{
    QByteArray bytes(1 << 16, Qt::Uninitialized);
    QRandomGenerator random(3);
    random.fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    ASSERT_EQ(bitwise(0, "123456789"), 0xCBF43926);
    for (qsizetype size = 0; size <= 300; ++size) {
        for (qsizetype offset = 0; offset < 16; ++offset) {
            const QByteArrayView part = QByteArrayView(bytes).sliced(offset, size);
            ASSERT_EQ(crc32(0, part), bitwise(0, part)) << size << " at " << offset;
        }
    }
    // Carried on from piece to piece of every size, as an archive's member is read.
    quint32 checksum = 0;
    for (qsizetype at = 0, size = 1; at < bytes.size(); at += size, size = size * 7 % 4001 + 1) {
        const qsizetype piece = std::min(size, bytes.size() - at);
        checksum = crc32(checksum, QByteArrayView(bytes).sliced(at, piece));
    }
    EXPECT_EQ(checksum, bitwise(0, bytes));
}

} // namespace
} // namespace velmark::test

#include "pictures/formats/lzrw1kh.h"

#include "platform/system/error.h"

#include <QHashFunctions>

#include <algorithm>
#include <array>
#include <utility>

namespace velmark::lzrw1kh {

namespace {

constexpr uchar storedFlag = 0x80;
constexpr uchar compressedFlag = 0x40;
constexpr int itemsPerGroup = 16;
constexpr int firstItemBit = 0x8000;
constexpr qsizetype minCopy = 3;
constexpr qsizetype maxCopy = 18;
constexpr qsizetype maxDistance = 4095;
constexpr qsizetype minRun = 16;
constexpr qsizetype maxRun = 4095;

[[noreturn]] void refuse()
{
    throw Error("The compressed picture data is damaged");
}

class BlockWriter
{
public:
    void literal(char byte)
    {
        startItem();
        m_block += byte;
    }

    void copy(qsizetype distance, qsizetype length) { reference(distance << 4 | (length - minCopy)); }

    void run(char byte, qsizetype length)
    {
        // A run is told from a copy by a distance of 0, which its leading zero byte and small length spell.
        const qsizetype extra = length - minRun;
        reference(extra >> 8);
        m_block += char(extra);
        m_block += byte;
    }

    const QByteArray& block() const { return m_block; }

private:
    /// Returns the item's place in its group.
    int startItem()
    {
        const int place = m_items++ % itemsPerGroup;
        if (place == 0) {
            m_controlAt = m_block.size();
            m_block.append(2, '\0');
        }
        return place;
    }

    void reference(qsizetype word)
    {
        const int place = startItem();
        m_block[m_controlAt + place / 8] |= char(0x80 >> place % 8);
        m_block += char(word >> 8);
        m_block += char(word);
    }

    QByteArray m_block{1, char(compressedFlag)};
    qsizetype m_controlAt = 0;
    int m_items = 0;
};

class BlockReader
{
public:
    explicit BlockReader(QByteArrayView block)
        : m_rest(block)
    {}

    bool atEnd() const { return m_rest.isEmpty(); }

    uchar byte()
    {
        if (atEnd())
            refuse();
        const uchar value = m_rest.front();
        m_rest = m_rest.sliced(1);
        return value;
    }

    int word()
    {
        const int high = byte();
        return high << 8 | byte();
    }

private:
    QByteArrayView m_rest;
};

/// How many bytes from `at` on, up to `limit`, repeat those from `earlier` on.
qsizetype matchLength(QByteArrayView source, qsizetype earlier, qsizetype at, qsizetype limit)
{
    qsizetype length = 0;
    while (length < limit && at + length < source.size() && source[earlier + length] == source[at + length])
        ++length;
    return length;
}

void expandReference(BlockReader& reader, QByteArray& output)
{
    const int word = reader.word();
    const int distance = word >> 4;
    if (distance == 0) {
        const qsizetype length = (word << 8 | reader.byte()) + minRun;
        output.append(length, char(reader.byte()));
        return;
    }
    if (distance > output.size())
        refuse();
    // Byte by byte, because the source may overlap what is being written.
    for (qsizetype left = (word & 0xF) + minCopy; left > 0; --left)
        output += output.at(output.size() - distance);
}

} // namespace

QByteArray compress(QByteArrayView source)
{
    BlockWriter writer;
    std::array<qsizetype, 4096> lastSeen;
    lastSeen.fill(-maxDistance - 1);

    for (qsizetype at = 0; at < source.size();) {
        const qsizetype run = 1 + matchLength(source, at, at + 1, maxRun - 1);
        if (run >= minRun) {
            writer.run(source[at], run);
            at += run;
            continue;
        }
        const size_t hash = qHash(source.sliced(at, std::min(minCopy, source.size() - at))) % lastSeen.size();
        const qsizetype earlier = std::exchange(lastSeen[hash], at);
        const qsizetype length = at - earlier <= maxDistance ? matchLength(source, earlier, at, maxCopy) : 0;
        if (length >= minCopy) {
            writer.copy(at - earlier, length);
            at += length;
        } else {
            writer.literal(source[at++]);
        }
    }
    return writer.block().size() <= source.size() ? writer.block() : char(storedFlag) + source.toByteArray();
}

QByteArray decompress(QByteArrayView block, qsizetype maxSize)
{
    BlockReader reader(block);
    const uchar flag = reader.byte();
    if (flag == storedFlag && block.size() - 1 <= maxSize)
        return block.sliced(1).toByteArray();
    if (flag != compressedFlag)
        refuse();

    QByteArray output;
    while (!reader.atEnd()) {
        const int control = reader.word();
        for (int bit = firstItemBit; bit != 0 && !reader.atEnd(); bit >>= 1) {
            if (control & bit)
                expandReference(reader, output);
            else
                output += char(reader.byte());
            if (output.size() > maxSize)
                refuse();
        }
    }
    return output;
}

} // namespace velmark::lzrw1kh

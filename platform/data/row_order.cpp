#include "platform/data/row_order.h"

#include "platform/system/parallel.h"

#include <QRegularExpression>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <span>

namespace velmark {

namespace {

// Each cell becomes a key whose bytes compare as the cell should: a class first, then the content.
enum KeyClass : char { NullKey, NumberKey, TextKey };
constexpr quint64 signBit = quint64(1) << 63;

void appendBigEndian(std::string& key, quint64 bits)
{
    const quint64 ordered = qToBigEndian(bits);
    key.append(reinterpret_cast<const char*>(&ordered), sizeof ordered);
}

/// `exact` tells apart the 64-bit integers that share one double.
void appendNumber(std::string& key, double number, qint64 exact = 0)
{
    const auto bits = std::bit_cast<quint64>(number + 0.0);
    key.push_back(NumberKey);
    appendBigEndian(key, bits & signBit ? ~bits : bits | signBit);
    appendBigEndian(key, quint64(std::abs(number) >= 0x1p53 ? exact : 0) ^ signBit);
}

void appendFolded(std::string& key, std::string_view utf8)
{
    key.push_back(TextKey);
    const std::size_t start = key.size();
    key.append(utf8);
    unsigned char seen = 0;
    for (char& byte : std::span(key).subspan(start)) {
        seen |= static_cast<unsigned char>(byte);
        byte = char(byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : byte);
    }
    if (seen < 0x80)
        return;

    QString text = QString::fromUtf8(QByteArrayView(utf8)).normalized(QString::NormalizationForm_D);
    text.removeIf([](QChar character) { return character.category() == QChar::Mark_NonSpacing; });
    key.resize(start);
    key.append(std::move(text).toCaseFolded().toStdString());
}

void appendKey(std::string& key, const ColumnStore& column, int row, FieldKind kind)
{
    switch (column.kind(row)) {
    case ColumnStore::Kind::Null:
        return key.push_back(NullKey);
    case ColumnStore::Kind::Integer:
        return appendNumber(key, double(column.integer(row)), column.integer(row));
    case ColumnStore::Kind::Real:
        return appendNumber(key, column.real(row));
    case ColumnStore::Kind::Text:
        if (kind == FieldKind::Integer || kind == FieldKind::Float) {
            bool isNumber = false;
            const double number = QByteArrayView(column.bytes(row)).toDouble(&isNumber);
            if (isNumber)
                return appendNumber(key, number);
        }
        return appendFolded(key, column.bytes(row));
    case ColumnStore::Kind::Blob:
        key.push_back(TextKey);
        key.append(column.bytes(row));
    }
}

/// Carries the head of its key, so that most comparisons need not look any further. Left unset when made, so that
/// the memory of many is first written by the threads that fill them.
struct Entry
{
    std::array<quint64, 4> head;
    int place;
    int part;
};

/// The keys of the rows from `begin` on, one after the other.
struct KeyPart
{
    std::size_t begin = 0;
    std::string keys;
    std::vector<std::size_t> starts;
};

/// Fewer rows than this are not worth a thread.
constexpr std::size_t rowsPerPart = 50'000;
constexpr std::size_t mostParts = 8;

} // namespace

std::vector<SortTerm> parseSortOrder(const QString& order)
{
    static const QRegularExpression term(R"(\s*(?:\[((?:[^\]]|\]\])+)\]|([^,]+?))(?:\s+(ASC|DESC))?\s*(?:,|$))",
                                         QRegularExpression::CaseInsensitiveOption);
    std::vector<SortTerm> terms;
    for (const QRegularExpressionMatch& match : term.globalMatch(order.trimmed())) {
        const QString name = match.hasCaptured(1) ? match.captured(1).replace("]]", "]") : match.captured(2);
        terms.push_back({name, match.captured(3).toUpper() == "DESC"});
    }
    return terms;
}

std::string sortKey(const ColumnStore& column, int row, FieldKind kind)
{
    std::string key;
    appendKey(key, column, row, kind);
    return key;
}

void sortRows(std::vector<int>& rows, const ColumnStore& column, FieldKind kind, bool descending)
{
    sortRows(rows, {.column = column}, kind, descending);
}

void sortRows(std::vector<int>& rows, const SortCells& cells, FieldKind kind, bool descending)
{
    // The sort runs on a few threads of its own, and all of them have ended before it returns. Each thread makes the
    // keys of a part of the rows, then sorts one bucket of them.
    const std::size_t count = rows.size();
    const std::size_t partCount = partsFor(count, rowsPerPart, mostParts);
    std::vector<KeyPart> parts(partCount);
    const auto entries = std::make_unique_for_overwrite<Entry[]>(count);

    const auto keyOf = [&](const Entry& entry) {
        const KeyPart& part = parts[entry.part];
        const std::size_t local = std::size_t(entry.place) - part.begin;
        return std::string_view(part.keys.data() + part.starts[local], part.starts[local + 1] - part.starts[local]);
    };
    const auto less = [&](const Entry& a, const Entry& b) {
        for (std::size_t word = 0; word < a.head.size(); ++word) {
            if (a.head[word] != b.head[word])
                return (a.head[word] < b.head[word]) != descending;
        }
        // A key that ends within its head has a zero there, and nothing more to compare.
        const int order = (a.head.back() & 0xff) == 0 ? 0 : keyOf(a).compare(keyOf(b));
        return order == 0 ? a.place < b.place : (order < 0) != descending;
    };
    const auto boundary = [&](std::size_t part) { return count * part / partCount; };
    const auto cellOf = [&](int row) -> std::pair<const ColumnStore&, int> {
        const int replaced = cells.overlayCell.empty() || !cells.overlay ? -1 : cells.overlayCell[row];
        if (replaced < 0)
            return {cells.column, row};
        return {*cells.overlay, replaced};
    };

    std::vector<std::size_t> keyBytes(partCount);
    inParallel(partCount, [&](std::size_t index) {
        for (std::size_t place = boundary(index); place < boundary(index + 1); ++place) {
            const auto [column, cell] = cellOf(rows[place]);
            const auto kind = column.kind(cell);
            keyBytes[index] += kind == ColumnStore::Kind::Text || kind == ColumnStore::Kind::Blob
                                   ? column.bytes(cell).size() + 1
                                   : 2 * sizeof(quint64) + 1;
        }
    });
    // The memory is taken here, and only written by the threads: what they took would stay with their arenas of malloc
    // when they end.
    for (std::size_t index = 0; index < partCount; ++index) {
        KeyPart& part = parts[index];
        part.begin = boundary(index);
        part.starts.reserve(boundary(index + 1) - part.begin + 1);
        // Folding a few letters makes them longer.
        part.keys.reserve(keyBytes[index] + keyBytes[index] / 4 + 64);
    }

    inParallel(partCount, [&](std::size_t index) {
        KeyPart& part = parts[index];
        part.starts.push_back(0);
        for (std::size_t place = part.begin, end = boundary(index + 1); place < end; ++place) {
            const auto [column, cell] = cellOf(rows[place]);
            appendKey(part.keys, column, cell, kind);
            const std::size_t start = part.starts.back();
            part.starts.push_back(part.keys.size());

            Entry& entry = entries[place];
            entry.head = {};
            entry.place = int(place);
            entry.part = int(index);
            std::memcpy(entry.head.data(), part.keys.data() + start,
                        std::min(sizeof entry.head, part.keys.size() - start));
            for (quint64& word : entry.head)
                word = qFromBigEndian(word);
        }
    });

    Entry* const first = entries.get();
    const Entry* order = first;
    std::unique_ptr<Entry[]> dealt;
    if (partCount == 1) {
        std::sort(first, first + count, less);
    } else {
        // The entries are dealt into buckets, between splitters taken from a sample, so that each bucket holds a
        // stretch of the final order and is sorted on its own.
        constexpr std::size_t samplesPerBucket = 64;
        std::vector<Entry> sample;
        sample.reserve(partCount * samplesPerBucket);
        for (std::size_t index = 0; index < partCount * samplesPerBucket; ++index)
            sample.push_back(first[index * count / (partCount * samplesPerBucket)]);
        std::sort(sample.begin(), sample.end(), less);
        std::vector<Entry> splitters;
        splitters.reserve(partCount - 1);
        for (std::size_t bucket = 1; bucket < partCount; ++bucket)
            splitters.push_back(sample[bucket * samplesPerBucket]);

        std::vector<std::uint8_t> bucketOf(count);
        std::vector<std::vector<std::size_t>> next(partCount, std::vector<std::size_t>(partCount));
        inParallel(partCount, [&](std::size_t part) {
            for (std::size_t place = boundary(part); place < boundary(part + 1); ++place) {
                const auto bucket = std::upper_bound(splitters.begin(), splitters.end(), first[place], less);
                bucketOf[place] = std::uint8_t(bucket - splitters.begin());
                ++next[part][bucketOf[place]];
            }
        });
        // Each part deals its entries of a bucket after those of the parts before it.
        std::vector<std::size_t> bucketStart(partCount + 1);
        std::size_t at = 0;
        for (std::size_t bucket = 0; bucket < partCount; ++bucket) {
            bucketStart[bucket] = at;
            for (std::size_t part = 0; part < partCount; ++part)
                at += std::exchange(next[part][bucket], at);
        }
        bucketStart[partCount] = count;
        dealt = std::make_unique_for_overwrite<Entry[]>(count);
        inParallel(partCount, [&](std::size_t part) {
            for (std::size_t place = boundary(part); place < boundary(part + 1); ++place)
                dealt[next[part][bucketOf[place]]++] = first[place];
        });
        inParallel(partCount, [&](std::size_t bucket) {
            std::sort(dealt.get() + bucketStart[bucket], dealt.get() + bucketStart[bucket + 1], less);
        });
        order = dealt.get();
    }

    std::vector<int> sorted(count);
    inParallel(partCount, [&](std::size_t part) {
        for (std::size_t place = boundary(part); place < boundary(part + 1); ++place)
            sorted[place] = rows[order[place].place];
    });
    rows = std::move(sorted);
}

} // namespace velmark

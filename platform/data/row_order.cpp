#include "platform/data/row_order.h"

#include <QRegularExpression>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <span>
#include <thread>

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

/// Carries the head of its key, so that most comparisons need not look any further.
struct Entry
{
    std::array<quint64, 4> head{};
    int place = 0;
    int part = 0;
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

/// Runs work(0) to work(count - 1), each on a thread of its own but the first, and returns when all have ended.
void inParallel(std::size_t count, const std::function<void(std::size_t)>& work)
{
    std::vector<std::exception_ptr> failures(count);
    const auto guarded = [&](std::size_t index) {
        try {
            work(index);
        } catch (...) {
            failures[index] = std::current_exception();
        }
    };
    {
        std::vector<std::jthread> threads;
        for (std::size_t index = 1; index < count; ++index)
            threads.emplace_back(guarded, index);
        guarded(0);
    }
    for (const std::exception_ptr& failure : failures) {
        if (failure)
            std::rethrow_exception(failure);
    }
}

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
    const std::size_t cores = std::max(1U, std::thread::hardware_concurrency());
    const std::size_t partCount = std::clamp<std::size_t>(count / rowsPerPart, 1, std::min(cores, mostParts));
    std::vector<KeyPart> parts(partCount);
    std::vector<Entry> entries(count);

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

    // The memory is taken here: what the threads took would stay with their arenas of malloc when they end.
    for (std::size_t index = 0; index < partCount; ++index) {
        KeyPart& part = parts[index];
        part.begin = boundary(index);
        part.starts.assign(boundary(index + 1) - part.begin + 1, 0);
        std::size_t bytes = 0;
        for (std::size_t place = part.begin; place < boundary(index + 1); ++place) {
            const int row = rows[place];
            const int replaced = cells.overlayCell.empty() || !cells.overlay ? -1 : cells.overlayCell[row];
            const ColumnStore& column = replaced < 0 ? cells.column : *cells.overlay;
            const int cell = replaced < 0 ? row : replaced;
            const auto kind = column.kind(cell);
            bytes += kind == ColumnStore::Kind::Text || kind == ColumnStore::Kind::Blob ? column.bytes(cell).size() + 1
                                                                                        : 2 * sizeof(quint64) + 1;
        }
        // Folding a few letters makes them longer.
        part.keys.reserve(bytes + bytes / 4 + 64);
    }

    inParallel(partCount, [&](std::size_t index) {
        KeyPart& part = parts[index];
        const std::size_t end = boundary(index + 1);
        for (std::size_t place = part.begin; place < end; ++place) {
            const int row = rows[place];
            const int replaced = cells.overlayCell.empty() || !cells.overlay ? -1 : cells.overlayCell[row];
            if (replaced < 0)
                appendKey(part.keys, cells.column, row, kind);
            else
                appendKey(part.keys, *cells.overlay, replaced, kind);
            const std::size_t start = part.starts[place - part.begin];
            part.starts[place - part.begin + 1] = part.keys.size();

            Entry& entry = entries[place];
            entry.place = int(place);
            entry.part = int(index);
            std::memcpy(entry.head.data(), part.keys.data() + start,
                        std::min(sizeof entry.head, part.keys.size() - start));
            for (quint64& word : entry.head)
                word = qFromBigEndian(word);
        }
    });

    if (partCount == 1) {
        std::sort(entries.begin(), entries.end(), less);
    } else {
        // The entries are dealt into buckets, between splitters taken from a sample, so that each bucket holds a
        // stretch of the final order and is sorted on its own.
        constexpr std::size_t samplesPerBucket = 64;
        std::vector<Entry> sample;
        for (std::size_t index = 0; index < partCount * samplesPerBucket; ++index)
            sample.push_back(entries[index * count / (partCount * samplesPerBucket)]);
        std::sort(sample.begin(), sample.end(), less);
        std::vector<Entry> splitters;
        for (std::size_t bucket = 1; bucket < partCount; ++bucket)
            splitters.push_back(sample[bucket * samplesPerBucket]);

        std::vector<std::uint8_t> bucketOf(count);
        std::vector<std::vector<std::size_t>> next(partCount, std::vector<std::size_t>(partCount));
        inParallel(partCount, [&](std::size_t part) {
            for (std::size_t place = boundary(part); place < boundary(part + 1); ++place) {
                const auto bucket = std::upper_bound(splitters.begin(), splitters.end(), entries[place], less);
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
        std::vector<Entry> dealt(count);
        inParallel(partCount, [&](std::size_t part) {
            for (std::size_t place = boundary(part); place < boundary(part + 1); ++place)
                dealt[next[part][bucketOf[place]]++] = entries[place];
        });
        inParallel(partCount, [&](std::size_t bucket) {
            std::sort(dealt.begin() + std::ptrdiff_t(bucketStart[bucket]),
                      dealt.begin() + std::ptrdiff_t(bucketStart[bucket + 1]), less);
        });
        entries.swap(dealt);
    }

    std::vector<int> sorted(count);
    std::ranges::transform(entries, sorted.begin(), [&](const Entry& entry) { return rows[entry.place]; });
    rows = std::move(sorted);
}

} // namespace velmark

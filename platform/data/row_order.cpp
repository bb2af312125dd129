#include "platform/data/row_order.h"

#include "platform/system/parallel.h"

#include <QRegularExpression>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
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

/// A number as it is written in decimals: 0.digits times ten to the exponent, without zeros at either end of its
/// digits; zero has none.
struct Decimal
{
    bool negative = false;
    int exponent = 0;
    std::string digits;
};

/// Each number of up to this many significant digits has a double of its own, which sorts as the number does.
constexpr std::size_t exactDigits = std::numeric_limits<double>::digits10;

/// Whether a number's text has no more significant digits than a double keeps, as far as telling costs nothing.
bool hasFewDigits(std::string_view text)
{
    std::size_t digits = 0;
    for (const char character : text) {
        if (character == 'e' || character == 'E')
            break;
        digits += std::size_t(character >= '0' && character <= '9');
    }
    return digits <= exactDigits;
}

/// Reads "-12.3400", " 1.5e-3" and the like; nothing for another text.
std::optional<Decimal> parseDecimal(std::string_view text)
{
    const auto isBlank = [](char character) { return character == ' ' || (character >= '\t' && character <= '\r'); };
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);

    Decimal decimal;
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        decimal.negative = text[at++] == '-';
    bool afterPoint = false;
    bool anyDigit = false;
    for (; at < text.size(); ++at) {
        const char character = text[at];
        if (character == '.' && !afterPoint) {
            afterPoint = true;
            continue;
        }
        if (character < '0' || character > '9')
            break;
        anyDigit = true;
        if (character == '0' && decimal.digits.empty()) {
            if (afterPoint)
                --decimal.exponent;
            continue;
        }
        decimal.digits.push_back(character);
        if (!afterPoint)
            ++decimal.exponent;
    }
    if (!anyDigit)
        return std::nullopt;
    if (at < text.size()) {
        if (text[at] != 'e' && text[at] != 'E')
            return std::nullopt;
        ++at;
        const bool negativePower = at < text.size() && text[at] == '-';
        if (at < text.size() && (text[at] == '-' || text[at] == '+'))
            ++at;
        int power = 0;
        const auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), power);
        if (error != std::errc() || end != text.data() + text.size() || at == text.size() || power > 100'000)
            return std::nullopt;
        decimal.exponent += negativePower ? -power : power;
    }
    while (!decimal.digits.empty() && decimal.digits.back() == '0')
        decimal.digits.pop_back();
    return decimal;
}

int signOf(const Decimal& decimal)
{
    return decimal.digits.empty() ? 0 : decimal.negative ? -1 : 1;
}

int compareDecimals(const Decimal& a, const Decimal& b)
{
    const int sign = signOf(a);
    if (sign != signOf(b))
        return sign < signOf(b) ? -1 : 1;
    const int magnitude =
        a.exponent != b.exponent ? (a.exponent < b.exponent ? -1 : 1) : std::clamp(a.digits.compare(b.digits), -1, 1);
    return sign * magnitude;
}

/// Bytes that compare as the numbers do.
void appendExact(std::string& key, const Decimal& decimal)
{
    const int sign = signOf(decimal);
    key.push_back(char(sign + 2));
    if (sign == 0)
        return;
    // A negative number's bytes are inverted: the more it has, the lower it sorts.
    const quint32 exponent = quint32(decimal.exponent) ^ (quint32(1) << 31);
    const quint32 ordered = qToBigEndian(sign < 0 ? ~exponent : exponent);
    key.append(reinterpret_cast<const char*>(&ordered), sizeof ordered);
    for (const char digit : decimal.digits)
        key.push_back(sign < 0 ? char('9' - digit + '0') : digit);
    if (sign < 0)
        key.push_back('\x7f');
}

/// A number's text sorts by its double, and where it has more digits than a double keeps, among the texts that
/// share that double by all of them.
void appendDecimal(std::string& key, std::string_view text, double number)
{
    appendNumber(key, number);
    if (hasFewDigits(text))
        return;
    const std::optional<Decimal> exact = parseDecimal(text);
    if (!exact || exact->digits.size() <= exactDigits)
        return;
    // The cells that hold the double, or its shortest text, sort as it; the others below or above them.
    std::array<char, 40> shortest{};
    const auto written =
        std::to_chars(shortest.data(), shortest.data() + shortest.size(), number, std::chars_format::scientific);
    const std::optional<Decimal> spelt =
        written.ec == std::errc() ? parseDecimal(std::string_view(shortest.data(), written.ptr)) : std::nullopt;
    const int side = spelt ? compareDecimals(*exact, *spelt) : 0;
    if (side == 0)
        return;
    key.resize(key.size() - sizeof(quint64));
    appendBigEndian(key, signBit + quint64(qint64(side)));
    appendExact(key, *exact);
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
                return appendDecimal(key, column.bytes(row), number);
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
    std::uint8_t part;
    /// The key's length, up to one more than the head holds.
    std::uint8_t length;
};
constexpr std::size_t headBytes = sizeof(Entry::head);
static_assert(sizeof(Entry) == headBytes + 8, "an entry stays as small as it was");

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
static_assert(mostParts <= std::numeric_limits<decltype(Entry::part)>::max());

/// The rows' places cut into parts, one for each thread.
struct Split
{
    std::size_t count;
    std::size_t parts;

    /// Where the part begins; that of `parts` is `count`.
    std::size_t boundary(std::size_t part) const { return count * part / parts; }
};

/// The keys of the rows to sort, by part, and an entry for each row, in the order of the rows.
struct SortKeys
{
    std::vector<KeyPart> parts;
    std::unique_ptr<Entry[]> entries;
};

/// Orders entries by their keys, and those of equal keys by their places.
class EntryOrder
{
public:
    EntryOrder(const std::vector<KeyPart>& parts, bool descending)
        : m_parts(parts)
        , m_descending(descending)
    {}

    bool operator()(const Entry& a, const Entry& b) const
    {
        for (std::size_t word = 0; word < a.head.size(); ++word) {
            if (a.head[word] != b.head[word])
                return (a.head[word] < b.head[word]) != m_descending;
        }
        // Keys that end within their heads are padded with zeros there, which their lengths tell from their own.
        const int order =
            a.length <= headBytes && b.length <= headBytes ? int(a.length) - int(b.length) : keyOf(a).compare(keyOf(b));
        return order == 0 ? a.place < b.place : (order < 0) != m_descending;
    }

private:
    std::string_view keyOf(const Entry& entry) const
    {
        const KeyPart& part = m_parts[entry.part];
        const std::size_t local = std::size_t(entry.place) - part.begin;
        return std::string_view(part.keys.data() + part.starts[local], part.starts[local + 1] - part.starts[local]);
    }

    const std::vector<KeyPart>& m_parts;
    bool m_descending;
};

/// Makes the rows' keys and their entries, a part on each thread.
SortKeys makeKeys(std::span<const int> rows, const SortCells& cells, FieldKind kind, const Split& split)
{
    const auto cellOf = [&](int row) -> std::pair<const ColumnStore&, int> {
        const int replaced = cells.overlayCell.empty() || !cells.overlay ? -1 : cells.overlayCell[row];
        if (replaced < 0)
            return {cells.column, row};
        return {*cells.overlay, replaced};
    };

    std::vector<std::size_t> keyBytes(split.parts);
    inParallel(split.parts, [&](std::size_t index) {
        for (std::size_t place = split.boundary(index); place < split.boundary(index + 1); ++place) {
            const auto [column, cell] = cellOf(rows[place]);
            const auto cellKind = column.kind(cell);
            keyBytes[index] += cellKind == ColumnStore::Kind::Text || cellKind == ColumnStore::Kind::Blob
                                   ? column.bytes(cell).size() + 1
                                   : 2 * sizeof(quint64) + 1;
        }
    });
    // The memory is taken here, and only written by the threads: what they took would stay with their arenas of malloc
    // when they end.
    SortKeys keys{std::vector<KeyPart>(split.parts), std::make_unique_for_overwrite<Entry[]>(split.count)};
    for (std::size_t index = 0; index < split.parts; ++index) {
        KeyPart& part = keys.parts[index];
        part.begin = split.boundary(index);
        part.starts.reserve(split.boundary(index + 1) - part.begin + 1);
        // Folding a few letters makes them longer.
        part.keys.reserve(keyBytes[index] + keyBytes[index] / 4 + 64);
    }

    inParallel(split.parts, [&](std::size_t index) {
        KeyPart& part = keys.parts[index];
        part.starts.push_back(0);
        for (std::size_t place = part.begin, end = split.boundary(index + 1); place < end; ++place) {
            const auto [column, cell] = cellOf(rows[place]);
            appendKey(part.keys, column, cell, kind);
            const std::size_t start = part.starts.back();
            part.starts.push_back(part.keys.size());

            Entry& entry = keys.entries[place];
            const std::size_t length = part.keys.size() - start;
            entry.head = {};
            entry.place = int(place);
            entry.part = std::uint8_t(index);
            entry.length = std::uint8_t(std::min(length, headBytes + 1));
            std::memcpy(entry.head.data(), part.keys.data() + start, std::min(headBytes, length));
            for (quint64& word : entry.head)
                word = qFromBigEndian(word);
        }
    });
    return keys;
}

/// Sorts the entries. Several parts are dealt into buckets, between splitters taken from a sample, so that each bucket
/// holds a stretch of the final order and is sorted on a thread of its own.
std::unique_ptr<Entry[]> orderEntries(std::unique_ptr<Entry[]> entries, const Split& split, const EntryOrder& less)
{
    Entry* const first = entries.get();
    if (split.parts == 1) {
        std::sort(first, first + split.count, less);
        return entries;
    }

    constexpr std::size_t samplesPerBucket = 64;
    const std::size_t samples = split.parts * samplesPerBucket;
    std::vector<Entry> sample;
    sample.reserve(samples);
    for (std::size_t index = 0; index < samples; ++index)
        sample.push_back(first[index * split.count / samples]);
    std::sort(sample.begin(), sample.end(), less);
    std::vector<Entry> splitters;
    splitters.reserve(split.parts - 1);
    for (std::size_t bucket = 1; bucket < split.parts; ++bucket)
        splitters.push_back(sample[bucket * samplesPerBucket]);

    std::vector<std::uint8_t> bucketOf(split.count);
    std::vector<std::vector<std::size_t>> next(split.parts, std::vector<std::size_t>(split.parts));
    inParallel(split.parts, [&](std::size_t part) {
        for (std::size_t place = split.boundary(part); place < split.boundary(part + 1); ++place) {
            const auto bucket = std::upper_bound(splitters.begin(), splitters.end(), first[place], less);
            bucketOf[place] = std::uint8_t(bucket - splitters.begin());
            ++next[part][bucketOf[place]];
        }
    });
    // Each part deals its entries of a bucket after those of the parts before it.
    std::vector<std::size_t> bucketStart(split.parts + 1);
    std::size_t at = 0;
    for (std::size_t bucket = 0; bucket < split.parts; ++bucket) {
        bucketStart[bucket] = at;
        for (std::size_t part = 0; part < split.parts; ++part)
            at += std::exchange(next[part][bucket], at);
    }
    bucketStart[split.parts] = split.count;
    auto dealt = std::make_unique_for_overwrite<Entry[]>(split.count);
    inParallel(split.parts, [&](std::size_t part) {
        for (std::size_t place = split.boundary(part); place < split.boundary(part + 1); ++place)
            dealt[next[part][bucketOf[place]]++] = first[place];
    });
    inParallel(split.parts, [&](std::size_t bucket) {
        std::sort(dealt.get() + bucketStart[bucket], dealt.get() + bucketStart[bucket + 1], less);
    });
    return dealt;
}

/// Puts the rows in the order of their entries.
void placeRows(std::vector<int>& rows, const Entry* order, const Split& split)
{
    std::vector<int> sorted(split.count);
    inParallel(split.parts, [&](std::size_t part) {
        for (std::size_t place = split.boundary(part); place < split.boundary(part + 1); ++place)
            sorted[place] = rows[order[place].place];
    });
    rows = std::move(sorted);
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
    const Split split{rows.size(), partsFor(rows.size(), rowsPerPart, mostParts)};
    SortKeys keys = makeKeys(rows, cells, kind, split);
    const std::unique_ptr<Entry[]> ordered = orderEntries(std::move(keys.entries), split, {keys.parts, descending});
    placeRows(rows, ordered.get(), split);
}

} // namespace velmark

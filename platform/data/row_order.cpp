#include "platform/data/row_order.h"

#include <QRegularExpression>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstring>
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

/// Carries the head of its key, so that most comparisons need not look any further.
struct Entry
{
    std::array<quint64, 3> head{};
    int place = 0;
};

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
    std::string keys;
    std::vector<std::size_t> starts(rows.size() + 1);
    std::vector<Entry> entries(rows.size());
    for (std::size_t place = 0; place < rows.size(); ++place) {
        appendKey(keys, column, rows[place], kind);
        starts[place + 1] = keys.size();

        Entry& entry = entries[place];
        entry.place = int(place);
        std::memcpy(entry.head.data(), keys.data() + starts[place],
                    std::min(sizeof entry.head, keys.size() - starts[place]));
        for (quint64& word : entry.head)
            word = qFromBigEndian(word);
    }

    const auto keyOf = [&](const Entry& entry) {
        return std::string_view(keys.data() + starts[entry.place], starts[entry.place + 1] - starts[entry.place]);
    };
    std::sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
        for (std::size_t word = 0; word < a.head.size(); ++word) {
            if (a.head[word] != b.head[word])
                return (a.head[word] < b.head[word]) != descending;
        }
        // A key that ends within its head has a zero there, and nothing more to compare.
        const int order = (a.head.back() & 0xff) == 0 ? 0 : keyOf(a).compare(keyOf(b));
        return order == 0 ? a.place < b.place : (order < 0) != descending;
    });

    std::vector<int> sorted(rows.size());
    std::ranges::transform(entries, sorted.begin(), [&](const Entry& entry) { return rows[entry.place]; });
    rows = std::move(sorted);
}

} // namespace velmark

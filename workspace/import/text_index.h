#pragma once

#include <QHashFunctions>
#include <QString>

#include <bit>
#include <vector>

namespace velmark {

/// A value for each of many texts, found from a view of the characters, so that looking up a text costs no copy of it.
/// The texts are kept one after the other in one string, and the table holds only their hashes and numbers.
template <typename Value>
class TextIndex
{
public:
    explicit TextIndex(std::size_t expected = 0) { grow(std::max<std::size_t>(expected, minimumTexts)); }

    /// The value of the text, which is added with a value of its own when it is new.
    Value& operator[](QStringView text)
    {
        const std::size_t hash = qHash(text, m_seed);
        std::size_t slot = slotOf(text, hash);
        if (m_slots[slot].entry < 0) {
            if (2 * (m_entries.size() + 1) > m_slots.size()) {
                grow(m_slots.size());
                slot = slotOf(text, hash);
            }
            m_slots[slot] = {quint32(hash), qint32(m_entries.size())};
            m_entries.push_back({qsizetype(m_texts.size()), text.size(), Value()});
            m_texts.append(text);
        }
        return m_entries[m_slots[slot].entry].value;
    }

    /// Null when the text has no value.
    const Value* find(QStringView text) const
    {
        const qint32 entry = m_slots[slotOf(text, qHash(text, m_seed))].entry;
        return entry < 0 ? nullptr : &m_entries[entry].value;
    }

private:
    static constexpr std::size_t minimumTexts = 8;

    struct Slot
    {
        quint32 hash = 0;
        qint32 entry = -1;
    };
    struct Entry
    {
        qsizetype start;
        qsizetype size;
        Value value;
    };

    QStringView textOf(const Entry& entry) const { return QStringView(m_texts).sliced(entry.start, entry.size); }

    /// Where the text is, or else the free slot where it belongs.
    std::size_t slotOf(QStringView text, std::size_t hash) const
    {
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
            const Slot& candidate = m_slots[slot];
            if (candidate.entry < 0 || (candidate.hash == quint32(hash) && textOf(m_entries[candidate.entry]) == text))
                return slot;
        }
    }

    /// Makes room for at least as many texts again, with every other slot free.
    void grow(std::size_t texts)
    {
        m_slots.assign(std::bit_ceil(2 * texts), Slot());
        m_entries.reserve(texts);
        const std::size_t mask = m_slots.size() - 1;
        for (qint32 entry = 0; entry < qint32(m_entries.size()); ++entry) {
            const std::size_t hash = qHash(textOf(m_entries[entry]), m_seed);
            std::size_t slot = hash & mask;
            while (m_slots[slot].entry >= 0)
                slot = (slot + 1) & mask;
            m_slots[slot] = {quint32(hash), entry};
        }
    }

    /// Texts that a workbook gives must not be able to crowd a table.
    std::size_t m_seed = QHashSeed::globalSeed();
    QString m_texts;
    std::vector<Entry> m_entries;
    std::vector<Slot> m_slots;
};

} // namespace velmark

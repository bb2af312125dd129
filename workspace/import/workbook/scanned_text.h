#pragma once

#include <QByteArrayView>
#include <QString>

namespace velmark::workbook {

/// A text that the XML lexer read. Most are plain ASCII that stands for itself, and stay a view of the part's bytes,
/// which lasts until the lexer moves on; the others are decoded into a string of the text's own, whose room the next
/// text that it holds reuses.
class ScannedText
{
public:
    bool isPlain() const { return m_isPlain; }
    bool isEmpty() const { return m_isPlain ? m_plain.isEmpty() : m_decoded.isEmpty(); }

    /// The bytes of a plain text.
    QByteArrayView plain() const
    {
        Q_ASSERT(m_isPlain);
        return m_plain;
    }

    /// The text as a string of its own, to read or to add to; a plain text is widened into it first.
    QString& decoded()
    {
        if (m_isPlain) {
            m_decoded = QLatin1StringView(m_plain);
            m_isPlain = false;
        }
        return m_decoded;
    }

    /// Calls `use` with the plain bytes or with the decoded string, whichever it holds.
    template <typename Use>
    decltype(auto) visit(Use&& use) const
    {
        return m_isPlain ? use(m_plain) : use(QStringView(m_decoded));
    }

    void setPlain(QByteArrayView bytes)
    {
        m_plain = bytes;
        m_isPlain = true;
    }

    /// Empty, and decoded, to be added to.
    void clear()
    {
        m_isPlain = false;
        // Not emptied unless need be, which takes a call; the room stays.
        if (!m_decoded.isEmpty())
            m_decoded.resize(0);
    }

private:
    QByteArrayView m_plain;
    QString m_decoded;
    bool m_isPlain = false;
};

} // namespace velmark::workbook

#pragma once

#include "workspace/import/workbook/container.h"

#include <QStringView>

#include <algorithm>
#include <string>
#include <vector>

namespace velmark::workbook {

/// Walks XML of the plain kind that spreadsheet programs write for a worksheet, many times faster than a general
/// parser: UTF-8 with names and attribute values in ASCII, no comments, CDATA sections or other entities than the
/// five and numbered characters. On anything else it throws GiveUp, and the general reader has to read the part
/// instead.
class XmlScanner
{
public:
    struct GiveUp
    {
    };

    /// Stands on the root element.
    explicit XmlScanner(Member member);

    /// Calls `visit` on each child of the current element; whatever it leaves unread of the child is skipped.
    template <typename Visit>
    void forEachChild(Visit visit)
    {
        const int depth = m_depth;
        while (m_depth >= depth) {
            const Token token = next();
            if (token == Token::Start && m_depth == depth + 1)
                visit();
            else if (token == Token::Text)
                check(m_text);
        }
    }

    /// The same for the children of one name.
    template <typename Visit>
    void forEachChild(QStringView name, Visit visit)
    {
        forEachChild([&] {
            if (is(name))
                visit();
        });
    }

    bool is(QStringView name) const
    {
        return name.size() == m_name.size()
               && std::equal(name.begin(), name.end(), m_name.begin(),
                             [](QChar a, char b) { return a == QLatin1Char(b); });
    }
    /// Empty when the current element has none of that name. Valid until the scanner moves on.
    QByteArrayView attribute(QByteArrayView name) const;
    /// Reads the current element's text onto the end of `text`.
    void appendText(QString& text);
    /// Unpacks the rest, so that damage which only the checksum shows is thrown.
    void finish();

private:
    enum class Token { Start, End, Text };
    struct Attribute
    {
        QByteArrayView name;
        QByteArrayView value;
    };

    Token next();
    Token startTag();
    Token endTag();
    void readDeclaration();
    /// Reads the text and the end of an element that holds nothing else, in one step. False, having read nothing,
    /// when the element holds more.
    bool readTextAndEnd(QString& text);
    QByteArrayView nameAt(qsizetype& at);
    /// Throws GiveUp for an undeclared prefix.
    QByteArrayView localName(QByteArrayView name, bool isAttribute) const;
    void leave();
    /// Makes sure that `count` bytes from the cursor are in the buffer, or as many as are left.
    bool have(qsizetype count);
    /// The position of `byte` at or after the cursor, reading on as need be; -1 at the end of the part.
    qsizetype find(char byte);
    void decode(QByteArrayView text, QString& into) const;
    /// Gives up on text that is skipped, where the general reader would refuse it.
    void check(QByteArrayView text);

    Member m_member;
    QByteArray m_buffer;
    qsizetype m_cursor = 0;
    bool m_atEnd = false;

    Token m_token = Token::Text;
    QByteArrayView m_name;
    QByteArrayView m_qualifiedName;
    QByteArrayView m_text;
    std::vector<Attribute> m_attributes;
    bool m_closesItself = false;
    /// The names of the open elements, one after the other, and where each begins.
    std::string m_openNames;
    std::vector<std::size_t> m_nameStarts;
    /// The declared prefixes, with the depth of the element that declared each.
    std::vector<std::pair<std::string, int>> m_prefixes;
    QString m_checked;
    int m_depth = 0;
};

} // namespace velmark::workbook

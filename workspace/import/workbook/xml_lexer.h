#pragma once

#include "workspace/import/workbook/container.h"
#include "workspace/import/workbook/scanned_text.h"

#include <QByteArrayView>
#include <QString>

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

namespace velmark::workbook {

/// Splits an XML part into tokens many times faster than a general parser, as long as it is of the plain kind that
/// spreadsheet programs write: UTF-8 with names and attribute values in ASCII, no comments, CDATA sections or other
/// entities than the five and numbered characters. On anything else it throws GiveUp, and the general reader has to
/// read the part instead. As with the general reader, elements are known by their names without a prefix.
///
/// It walks the unpacked part byte by byte. A zero byte after it stops every loop, so that none has to look out for
/// the end.
class XmlLexer
{
public:
    struct GiveUp
    {
    };

    enum class Token { Start, End, Text };

    /// Where a fast path puts the value of an attribute of a one-letter name.
    struct WantedAttribute
    {
        char name;
        QByteArrayView* value;
    };
    /// The tags around a text alone, such as "<is><t>" and "</t></is>".
    struct BareLeaf
    {
        QByteArrayView starts;
        QByteArrayView ends;
    };

    /// Reads the declaration and the root's start tag.
    explicit XmlLexer(Member member);

    /// How many elements are open: 1 within the root.
    int depth() const { return m_depth; }

    /// Whether the current element, whose start tag was read last, has this name without its prefix.
    template <std::size_t size>
    bool is(const char (&name)[size]) const
    {
        return m_name.size() == qsizetype(size - 1) && std::equal(name, name + size - 1, m_name.data());
    }

    /// The value of the current element's attribute of a one-letter name, without its prefix; empty when it has none.
    QByteArrayView attribute(char name) const;

    Token next();
    /// Reads on past the end of the current element.
    void skipElement();
    /// Reads the current element's text, and that of any element in it, onto the end of `text`, and its end.
    void appendText(QString& text);
    /// Gives up on more than white space after the root.
    void finish();

    // The fast paths, each for the one form in which spreadsheet programs write most of a piece of XML. When the piece
    // at the cursor has that form, a fast path reads it whole, and leaves the depth, the names of the open elements and
    // the declared prefixes as next() would leave them after reading the piece token by token. When it has not, the
    // fast path returns false, having read nothing: the cursor, that state and the current element are as they were,
    // and next() reads on from there. It gives up only where next() would give up too. None but readPlainLeaf() reads
    // while the current element's start tag closes it, for then the element's end comes next.

    /// The start tag of an element of the one-letter name `name`, when neither it nor its attributes have a prefix,
    /// its attributes are among `wanted` and none is given twice, and their values need no decoding. The values go
    /// straight into the views of `wanted`, empty for those missing; on false, the views hold anything.
    bool readBareStartTag(char name, std::span<const WantedAttribute> wanted);
    /// An element whose start tags, the leaf's `starts`, open it and elements in it without attributes, that holds
    /// text alone, and whose end tags, the leaf's `ends`, close them all: its text into `text`.
    bool readBareLeaf(const BareLeaf& leaf, ScannedText& text);
    /// The rest of the current element and its end, when it holds text alone that needs no decoding: the text into
    /// `text`, an empty one when the start tag closed the element.
    bool readPlainLeaf(ScannedText& text);
    /// The end tag of the current element.
    bool readEnd();

private:
    struct Attribute
    {
        QByteArrayView name;
        QByteArrayView value;
        /// Where the prefix ends, if there is one.
        const char* colon = nullptr;
    };
    /// The name of an open element, kept because the buffer may move before its end tag.
    struct OpenName
    {
        static constexpr qsizetype longest = 64;
        std::array<char, longest> bytes;
        qsizetype size = 0;
    };
    static constexpr int greatestDepth = 64;

    void readDeclaration();
    void startTag();
    /// Reads the attribute at `at`, or the declaration of a namespace, and gives where it ends.
    const char* readAttribute(const char* at, bool& hasDefaultSpace);
    void declarePrefix(QByteArrayView prefix, QByteArrayView space);
    bool isDeclared(QByteArrayView prefix) const;
    /// The name without its prefix, which must have been declared.
    QByteArrayView localName(QByteArrayView qualifiedName, const char* colon) const;
    /// Goes into the element whose start tag was read.
    void enter(QByteArrayView qualifiedName, bool closesItself);
    bool readEndAt(const char* at);
    void leave();
    void skipText();
    /// Reads the text and the end of an element that holds nothing else, in one step; with `plainOnly`, only text that
    /// needs no decoding. False, having read nothing, when the element holds more.
    bool readLeaf(QByteArrayView& text, bool plainOnly);

    Member m_member;
    const char* m_cursor = nullptr;
    /// Where the unpacked bytes end, and the zero byte is.
    const char* m_end = nullptr;

    /// Of the current element.
    QByteArrayView m_name;
    std::vector<Attribute> m_attributes;
    bool m_closesItself = false;
    /// Of the current text.
    QByteArrayView m_text;
    /// The names of the open elements, by depth.
    std::array<OpenName, greatestDepth + 1> m_openNames;
    /// The declared prefixes, with the depth of the element that declared each.
    std::vector<std::pair<std::string, int>> m_prefixes;
    QString m_checked;
    int m_depth = 0;
};

} // namespace velmark::workbook

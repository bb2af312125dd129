#pragma once

#include "workspace/import/workbook/container.h"

#include <QString>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace velmark::workbook {

/// Reads the rows and cells of a worksheet's XML, or the texts that they share, many times faster than a general
/// parser, as long as the XML is of the plain kind that spreadsheet programs write: UTF-8 with names and attribute
/// values in ASCII, no comments, CDATA sections or other entities than the five and numbered characters. On anything
/// else it throws GiveUp, and the general reader has to read the part instead. As with the general reader, elements
/// are known by their names without a prefix.
///
/// It walks the unpacked part byte by byte. A zero byte after it stops every loop, so that none has to look out for
/// the end.
class WorksheetScanner
{
public:
    struct GiveUp
    {
    };

    /// What the XML says of a cell. The views last until the scanner moves on.
    struct CellXml
    {
        QByteArrayView reference;
        QByteArrayView style;
        QByteArrayView type;
        bool isFormula = false;
        /// Its value is `plainValue`, ASCII that needs no decoding, else `value`.
        bool isPlain = false;
        QByteArrayView plainValue;
        QString value;
        /// It holds a text instead: `plainInline` when `isPlainInline`, else `inlineText`, the runs of a rich one one
        /// after the other; still escaped.
        bool isInline = false;
        bool isPlainInline = false;
        QByteArrayView plainInline;
        QString inlineText;
    };

    enum class Step { Row, Cell, End };

    explicit WorksheetScanner(Member member);

    /// Reads on to the next row, whose `r` it gives in `rowNumber`, or the next cell of that row, which it gives in
    /// `cell`; End after the last.
    Step next(QByteArrayView& rowNumber, CellXml& cell);
    /// For the part of the shared strings instead: reads the next one onto the end of `text`, still escaped. False
    /// after the last.
    bool nextSharedString(QString& text);
    /// Gives up on more than white space after the root.
    void finish();

private:
    enum class Token { Start, End, Text };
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

    Token nextToken();
    void startTag();
    bool readEndAt(const char* at);
    void skipText();
    void skipElement();
    /// Reads the start tag of a cell at the cursor, when it has no other attributes than its reference, style and
    /// type, and no prefixes, as most have. False, having read nothing, when it has.
    bool readBareCellTag(CellXml& cell);
    /// Reads what a cell holds and its end.
    void readCellContent(CellXml& cell);
    /// Reads the content of a cell when it is written as most are, a value or an inline text alone. False, having
    /// read nothing, when it is not.
    bool readUsualContent(CellXml& cell);
    /// Reads an element at the cursor whose start tag of `startSize` bytes has no attributes and whose text, found
    /// plain or not, is followed by `end`, which closes it and the elements around it that the start tag opened.
    template <std::size_t endSize>
    bool readBareLeaf(qsizetype startSize, const char (&end)[endSize], QByteArrayView& text, bool& isPlain);
    void readValue(CellXml& cell);
    /// A plain text, or the runs of a rich one, onto the end of `text`; pronunciation hints are left out.
    void appendString(QString& text);
    /// Reads the current element's text onto the end of `text`.
    void appendText(QString& text);
    /// Reads the text and the end of an element that holds nothing else, in one step; with `plainOnly`, only text that
    /// needs no decoding. False, having read nothing, when the element holds more.
    bool readLeaf(QByteArrayView& text, bool plainOnly);
    QByteArrayView attribute(char name) const;
    bool isDeclared(QByteArrayView prefix) const;
    void leave();
    void readDeclaration();
    void decode(QByteArrayView text, QString& into) const;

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

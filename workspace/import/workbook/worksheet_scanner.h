#pragma once

#include "workspace/import/workbook/xml_lexer.h"

namespace velmark::workbook {

/// Reads the rows and cells of a worksheet's XML, or the texts that they share, many times faster than a general
/// parser, as long as the XML is of the plain kind that spreadsheet programs write and the lexer knows. On anything
/// else it throws GiveUp, and the general reader has to read the part instead.
class WorksheetScanner
{
public:
    using GiveUp = XmlLexer::GiveUp;

    /// What the XML says of a cell. The views last until the scanner moves on.
    struct CellXml
    {
        QByteArrayView reference;
        QByteArrayView style;
        QByteArrayView type;
        bool isFormula = false;
        ScannedText value;
        /// Whether it holds a text instead, in `inlineText`: the runs of a rich one one after the other; still
        /// escaped.
        bool isInline = false;
        ScannedText inlineText;
    };

    enum class Step { Row, Cell, End };

    explicit WorksheetScanner(Member member);

    /// Reads on to the next row, whose `r` it gives in `rowNumber`, or the next cell of that row, which it gives in
    /// `cell`; End after the last.
    Step next(QByteArrayView& rowNumber, CellXml& cell);
    /// For the part of the shared strings instead: reads the next one into `text`, still escaped. False after the
    /// last.
    bool nextSharedString(ScannedText& text);
    /// Gives up on more than white space after the root.
    void finish() { m_xml.finish(); }

private:
    /// Reads what a cell holds and its end.
    void readCellContent(CellXml& cell);
    /// Reads the content of a cell when it is written as most are, a value or an inline text alone. False, having
    /// read nothing, when it is not.
    bool readUsualContent(CellXml& cell);
    void readValue(CellXml& cell);
    /// A plain text, or the runs of a rich one, onto the end of `text`; pronunciation hints are left out.
    void appendString(QString& text);

    XmlLexer m_xml;
};

} // namespace velmark::workbook

#include "workspace/import/workbook/worksheet_scanner.h"

namespace velmark::workbook {

namespace {

using Token = XmlLexer::Token;

// The root holds the sheet's data, or the shared strings; the sheet's data holds the rows, which hold the cells.
constexpr int inRoot = 1, inData = 2, inRow = 3;

// The forms in which most values, inline texts and shared strings are written: a text alone.
constexpr XmlLexer::BareLeaf bareValue{"<v>", "</v>"}, bareInlineText{"<is><t>", "</t></is>"},
    bareSharedString{"<si><t>", "</t></si>"};

/// Where a cell's attributes go.
std::array<XmlLexer::WantedAttribute, 3> attributesOf(WorksheetScanner::CellXml& cell)
{
    return {{{'r', &cell.reference}, {'s', &cell.style}, {'t', &cell.type}}};
}

} // namespace

WorksheetScanner::WorksheetScanner(Member member)
    : m_xml(std::move(member))
{}

WorksheetScanner::Step WorksheetScanner::next(QByteArrayView& rowNumber, CellXml& cell)
{
    const auto attributes = attributesOf(cell);
    while (m_xml.depth() >= inRoot) {
        const int depth = m_xml.depth();
        if (depth == inRow && m_xml.readBareStartTag('c', attributes)) {
            readCellContent(cell);
            return Step::Cell;
        }
        if (m_xml.next() != Token::Start)
            continue;
        if (depth == inRow && m_xml.is("c")) {
            for (const auto& [name, value] : attributes)
                *value = m_xml.attribute(name);
            readCellContent(cell);
            return Step::Cell;
        }
        if (depth == inData && m_xml.is("row")) {
            rowNumber = m_xml.attribute('r');
            return Step::Row;
        }
        if (depth != inRoot || !m_xml.is("sheetData"))
            m_xml.skipElement();
    }
    return Step::End;
}

bool WorksheetScanner::nextSharedString(ScannedText& text)
{
    while (m_xml.depth() >= inRoot) {
        const int depth = m_xml.depth();
        // A text alone, as most are, at once.
        if (depth == inRoot && m_xml.readBareLeaf(bareSharedString, text))
            return true;
        if (m_xml.next() != Token::Start)
            continue;
        if (depth == inRoot && m_xml.is("si")) {
            text.clear();
            appendString(text.decoded());
            return true;
        }
        m_xml.skipElement();
    }
    return false;
}

void WorksheetScanner::readCellContent(CellXml& cell)
{
    cell.isFormula = false;
    cell.isInline = false;
    cell.value.clear();
    cell.inlineText.clear();
    const int depth = m_xml.depth();
    while (m_xml.depth() >= depth) {
        if (readUsualContent(cell)) {
            // And the end, as most cells have it next.
            m_xml.readEnd();
            continue;
        }
        if (m_xml.next() != Token::Start)
            continue;
        if (m_xml.is("v")) {
            readValue(cell);
        } else if (m_xml.is("f")) {
            cell.isFormula = true;
            m_xml.skipElement();
        } else if (m_xml.is("is")) {
            cell.inlineText.clear();
            appendString(cell.inlineText.decoded());
            cell.isInline = true;
        } else {
            m_xml.skipElement();
        }
    }
}

bool WorksheetScanner::readUsualContent(CellXml& cell)
{
    // Nothing else is in either, which needs neither a prefix nor a name to be kept. A value that follows another is
    // added to it.
    if (cell.value.isEmpty() && m_xml.readBareLeaf(bareValue, cell.value))
        return true;
    if (m_xml.readBareLeaf(bareInlineText, cell.inlineText)) {
        cell.isInline = true;
        return true;
    }
    return false;
}

void WorksheetScanner::readValue(CellXml& cell)
{
    if (cell.value.isEmpty() && m_xml.readPlainLeaf(cell.value))
        return;
    // A second value follows the first, as the general reader has it.
    m_xml.appendText(cell.value.decoded());
}

void WorksheetScanner::appendString(QString& text)
{
    const int depth = m_xml.depth();
    while (m_xml.depth() >= depth) {
        if (m_xml.next() != Token::Start)
            continue;
        if (m_xml.is("t")) {
            m_xml.appendText(text);
        } else if (m_xml.is("r")) {
            const int runDepth = m_xml.depth();
            while (m_xml.depth() >= runDepth) {
                if (m_xml.next() != Token::Start)
                    continue;
                if (m_xml.is("t"))
                    m_xml.appendText(text);
                else
                    m_xml.skipElement();
            }
        } else {
            m_xml.skipElement();
        }
    }
}

} // namespace velmark::workbook

#include "workspace/import/workbook/xml_part.h"

#include "workspace/import/workbook/failures.h"

namespace velmark::workbook {

namespace {

constexpr qint64 chunkSize = 64 << 10;
// The parser holds a whole token and every open element. A cell takes 32,767 characters, which may all be escaped.
constexpr qint64 longestToken = 512 << 10;
constexpr int greatestDepth = 64;
constexpr int mostAttributes = 256;

} // namespace

XmlPart::XmlPart(Member member)
    : m_member(std::move(member))
{
    while (m_depth == 0)
        next();
}

QStringView XmlPart::attribute(QStringView name) const
{
    for (const QXmlStreamAttribute& attribute : m_attributes) {
        if (attribute.name() == name)
            return attribute.value();
    }
    return {};
}

void XmlPart::appendText(QString& text)
{
    const int depth = m_depth;
    while (m_depth >= depth) {
        if (next() == QXmlStreamReader::Characters)
            text += m_xml.text();
        if (text.size() > longestToken)
            throw tooLarge();
    }
}

QXmlStreamReader::TokenType XmlPart::next()
{
    // They share the parser's buffer, which it would otherwise have to copy.
    m_attributes.clear();

    for (qint64 fed = 0; m_xml.readNext() == QXmlStreamReader::Invalid; fed += chunkSize) {
        if (m_xml.error() != QXmlStreamReader::PrematureEndOfDocumentError)
            throw damaged();
        if (fed > longestToken)
            throw tooLarge();
        const QByteArray chunk = m_member.read(chunkSize);
        if (chunk.isEmpty())
            throw damaged();
        m_xml.addData(chunk);
    }

    switch (m_xml.tokenType()) {
    case QXmlStreamReader::StartElement:
        m_attributes = m_xml.attributes();
        if (++m_depth > greatestDepth || m_attributes.size() > mostAttributes)
            throw damaged();
        break;
    case QXmlStreamReader::EndElement:
        --m_depth;
        break;
    case QXmlStreamReader::DTD: // No workbook has one, and its entities could expand without end.
    case QXmlStreamReader::EndDocument:
        throw damaged();
    default:
        break;
    }
    return m_xml.tokenType();
}

} // namespace velmark::workbook

#pragma once

#include "workspace/import/workbook/container.h"

#include <QXmlStreamReader>

namespace velmark::workbook {

/// Walks an XML member of an archive, handing the parser a chunk at a time, so that it holds little more. Names are
/// matched without their prefix.
class XmlPart
{
public:
    /// Stands on the root element.
    explicit XmlPart(Member member);

    /// Calls `visit` on each child of the current element; whatever it leaves unread of the child is skipped.
    template <typename Visit>
    void forEachChild(Visit visit)
    {
        const int depth = m_depth;
        while (m_depth >= depth) {
            if (next() == QXmlStreamReader::StartElement && m_depth == depth + 1)
                visit();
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

    bool is(QStringView name) const { return m_xml.name() == name; }
    /// Empty when the current element has none of that name. Valid until the part moves on.
    QStringView attribute(QStringView name) const;
    /// Reads the current element's text onto the end of `text`.
    void appendText(QString& text);

private:
    QXmlStreamReader::TokenType next();

    Member m_member;
    QXmlStreamReader m_xml;
    QXmlStreamAttributes m_attributes;
    int m_depth = 0;
};

} // namespace velmark::workbook

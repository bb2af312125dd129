#include "dao/unit_XMLUtils.h"

#include "platform/system/trimming.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

namespace velmark {

namespace {

constexpr qsizetype largestExpansion = 16 * 1024 * 1024;
constexpr int deepestNesting = 500;

/// Entities may stand for plain text, in moderation, but not for other entities.
bool hasHarmlessEntities(const QString& text)
{
    static const QRegularExpression declaration(R"(<!ENTITY(?=\s+(?:(%)|\S+\s+("[^"]*"|'[^']*'))))");
    static const QRegularExpression reference(R"(&(?!#|(?:amp|lt|gt|quot|apos);)|&#0*38;|&#x0*26;)");
    qsizetype longest = 0;
    for (const QRegularExpressionMatch& match : declaration.globalMatch(text)) {
        if (match.hasCaptured(1) || match.captured(2).contains(reference))
            return false;
        longest = std::max(longest, match.capturedLength(2));
    }
    return longest * text.count('&') <= largestExpansion;
}

/// The DOM walks its tree by recursion, so a deep one would overflow the stack.
bool isWellFormedAndShallow(const QString& text)
{
    QXmlStreamReader reader(text);
    reader.setNamespaceProcessing(false);
    for (int depth = 0; !reader.atEnd();) {
        reader.readNext();
        depth += int(reader.isStartElement()) - int(reader.isEndElement());
        if (depth > deepestNesting)
            return false;
    }
    return !reader.hasError();
}

} // namespace

QDomDocument LoadXmlDocument(const QString& text)
{
    const QString xml = trimBlanksAndControls(text.startsWith(QChar::ByteOrderMark) ? text.sliced(1) : text);
    QDomDocument document;
    if (hasHarmlessEntities(xml) && isWellFormedAndShallow(xml) && document.setContent(xml))
        return document;
    return {};
}

QString GetAttrDef(const QDomElement& element, const QString& name, const QString& fallback)
{
    return element.attribute(name, fallback);
}

QString GetAttrUpper(const QDomElement& element, const QString& name, const QString& fallback)
{
    return GetAttrDef(element, name, fallback).toUpper();
}

bool GetAttrBool(const QDomElement& element, const QString& name, bool fallback)
{
    return element.hasAttribute(name) ? StrToBoolValue(element.attribute(name)) : fallback;
}

qint64 GetAttrIntRange(const QDomElement& element, const QString& name, qint64 fallback, qint64 min, qint64 max)
{
    bool isNumber = false;
    qint64 value = element.attribute(name).toLongLong(&isNumber);
    if (!isNumber)
        value = fallback;
    if (min >= 0)
        value = std::max(value, min);
    if (max >= 0)
        value = std::min(value, max);
    return value;
}

QString GetElementText(const QDomElement& element, const QString& fallback)
{
    return element.isNull() ? fallback : trimBlanksAndControls(element.text());
}

bool StrToBoolValue(const QString& text)
{
    return !text.isEmpty() && text != "0" && text.compare("false", Qt::CaseInsensitive) != 0;
}

QList<QDomElement> ChildElements(const QDomElement& parent, const QString& name)
{
    QList<QDomElement> children;
    for (QDomElement child = parent.firstChildElement(name); !child.isNull(); child = child.nextSiblingElement(name))
        children << child;
    return children;
}

void SetElementText(QDomElement element, const QString& text)
{
    const QDomText node = element.ownerDocument().createTextNode(text);
    if (element.hasChildNodes())
        element.replaceChild(node, element.firstChild());
    else
        element.appendChild(node);
}

void SetAttr(QDomElement element, const QString& name, const QString& value)
{
    element.setAttribute(name, value);
}

void SetAttrBool(const QDomElement& element, const QString& name, bool value)
{
    SetAttr(element, name, value ? "TRUE" : "FALSE");
}

} // namespace velmark

#pragma once

#include <QDomDocument>
#include <QDomElement>

/// Reading and editing XML with defaults. A null element is allowed wherever a default is given.
namespace velmark {

/// A null document when the text is empty, malformed or built to exhaust memory. No outside file is ever read.
QDomDocument LoadXmlDocument(const QString& text);

QString GetAttrDef(const QDomElement& element, const QString& name, const QString& fallback = {});
QString GetAttrUpper(const QDomElement& element, const QString& name, const QString& fallback = {});
bool GetAttrBool(const QDomElement& element, const QString& name, bool fallback);
/// A negative bound means no bound.
qint64 GetAttrIntRange(const QDomElement& element, const QString& name, qint64 fallback, qint64 min = -1,
                       qint64 max = -1);
QString GetElementText(const QDomElement& element, const QString& fallback = {});
bool StrToBoolValue(const QString& text);
/// The child elements of that name, in document order; all of them when the name is empty.
QList<QDomElement> ChildElements(const QDomElement& parent, const QString& name = {});

/// The text takes the place of the first child; the other children stay.
void SetElementText(QDomElement element, const QString& text);
void SetAttr(QDomElement element, const QString& name, const QString& value);
void SetAttrBool(const QDomElement& element, const QString& name, bool value);

} // namespace velmark

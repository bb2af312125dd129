#include "workspace/tools/commands/command_tokens.h"

#include "dao/unit_XMLUtils.h"
#include "platform/system/error.h"

#include <QStringList>

namespace velmark {

namespace {

constexpr QLatin1String opening("%ZEV:");
constexpr qsizetype longestToken = 100;
constexpr int mostReplacements = 10'000;
constexpr qsizetype largestGrowth = 1'000'000;

QDomElement findNamed(const QDomElement& parent, const QString& tag, const QString& name)
{
    for (const QDomElement& element : ChildElements(parent, tag)) {
        if (element.attribute("NAME") == name.toUpper())
            return element;
    }
    return {};
}

QString ResolveCommandToken(const QString& token, const QDomElement& root)
{
    const QString inner = token.sliced(opening.size()).chopped(1);
    if (!inner.contains('/'))
        return "__invalid_zev_token__";
    const QString head = inner.section('/', 0, 0);
    const QString rest = inner.section('/', 1);

    if (head.toUpper() == "PROPERTY") {
        const QDomElement property = findNamed(root.firstChildElement("PROPERTIES"), "PROPERTY", rest);
        const bool hasLookup = !property.firstChildElement("LOOKUP").isNull();
        return GetElementText(hasLookup ? property.firstChildElement("VALUE") : property);
    }

    QDomElement element = findNamed(root, "TABLE", head).firstChildElement("DEFINITION");
    for (const QString& segment : rest.toUpper().split('/'))
        element = segment.isEmpty() ? QDomElement() : element.firstChildElement(segment);
    return GetElementText(element);
}

} // namespace

QString ExpandCommandTokens(QString text, const QDomElement& root)
{
    const qsizetype largestSize = text.size() + largestGrowth;
    for (int replacements = 0;; ++replacements) {
        const qsizetype start = text.indexOf(opening);
        const qsizetype end = start < 0 ? -1 : text.indexOf('%', start + 1);
        if (end < 0 || end - start > longestToken)
            return text.trimmed();

        const QString token = text.sliced(start, end - start + 1);
        if (replacements == mostReplacements || text.size() > largestSize)
            throw Error(QString("The token %1 expands without end: check whether its value holds itself.").arg(token));
        text.replace(start, token.size(), ResolveCommandToken(token, root));
    }
}

} // namespace velmark

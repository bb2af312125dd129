#include "workspace/navigation/navigation_names.h"

#include "platform/system/names.h"

#include <QRegularExpression>

namespace velmark {

QString NormalizeNavCaption(const QString& caption)
{
    static const QRegularExpression others("[^A-Za-z0-9]");
    return caption.section(' ', 0, 0).remove(others);
}

bool IsDefaultNavigationSystemName(const QString& name)
{
    return name.isEmpty() || names::same(name, webNavigationName) || names::same(name, nativeNavigationName);
}

TNavStringPattern getNavigationSystemObjectPattern(const QString& webObjectName)
{
    const QString web = webNavigationName;
    const qsizetype start = webObjectName.indexOf(web, 0, Qt::CaseInsensitive);
    if (start < 0)
        throw Error("Unable to derive navigation system object string pattern");
    return {webObjectName.left(start), webObjectName.sliced(start + web.size())};
}

QString MakeNavigationSystemObjectName(const TNavStringPattern& pattern, const QString& systemName)
{
    return pattern.StartPattern + systemName + pattern.EndPattern;
}

QString navigationSystemOfTable(const TNavStringPattern& pattern, const QString& tableName)
{
    if (pattern.StartPattern.isEmpty() || !tableName.startsWith(pattern.StartPattern, Qt::CaseInsensitive))
        return {};
    const QString rest = tableName.sliced(pattern.StartPattern.size());
    if (!rest.endsWith(pattern.EndPattern, Qt::CaseInsensitive))
        return {};
    // The name goes into SQL as it stands, so a table with any other characters in it is none of ours.
    const QString name = rest.chopped(pattern.EndPattern.size());
    return name == NormalizeNavCaption(name) ? name : QString();
}

QString TransformWebNavObjectName(const QString& webObjectName, const QString& systemName)
{
    if (IsDefaultNavigationSystemName(systemName) || !webObjectName.contains(webNavigationName, Qt::CaseInsensitive))
        return webObjectName;
    return MakeNavigationSystemObjectName(getNavigationSystemObjectPattern(webObjectName), systemName);
}

TNavFieldRecord ApplyNavSystemToNavField(TNavFieldRecord record, const QString& systemName)
{
    if (!IsDefaultNavigationSystemName(systemName)) {
        for (QString* text : {&record.SourceTable, &record.CommandText, &record.ForeignKey, &record.VirtualForeignKey})
            text->replace(webNavigationName, systemName);
    }
    return record;
}

} // namespace velmark

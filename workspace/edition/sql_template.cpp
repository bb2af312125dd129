#include "workspace/edition/sql_template.h"

namespace velmark {

QString FastReplace(QString haystack, const QString& needle, const QString& replacement, bool caseSensitive)
{
    if (!needle.isEmpty())
        haystack.replace(needle, replacement, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
    return haystack;
}

QString formatTemplate(const QString& format, const QStringList& arguments)
{
    QString result;
    qsizetype used = 0;
    for (qsizetype index = 0; index < format.size(); ++index) {
        const QStringView pair = QStringView(format).mid(index, 2);
        if (pair == u"%s" && used < arguments.size()) {
            result += arguments[used++];
            ++index;
        } else {
            result += format[index];
            index += pair == u"%%" ? 1 : 0;
        }
    }
    return result;
}

} // namespace velmark

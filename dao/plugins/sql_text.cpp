#include "dao/plugins/sql_text.h"

#include "platform/system/error.h"

#include <QRegularExpression>

namespace velmark::sql {

bool isPlainIdentifier(const QString& name)
{
    static const QRegularExpression plain(QRegularExpression::anchoredPattern("[A-Za-z_][A-Za-z0-9_]*"));
    return plain.match(name).hasMatch();
}

QString wholeNumber(const QString& text)
{
    bool valid = false;
    const qint64 number = text.toLongLong(&valid);
    if (!valid)
        throw Error(QString("'%1' is not a whole number.").arg(text));
    return QString::number(number);
}

QString ordered(const QString& query, const QString& orderByClause)
{
    return orderByClause.isEmpty() ? query : query + " ORDER BY " + orderByClause;
}

QString caseOf(const QString& subject, std::initializer_list<When> branches, const QString& otherwise)
{
    QString text = "CASE";
    for (const When& branch : branches)
        text += QString(" WHEN %1 IN (%2) THEN %3").arg(subject, branch.values, branch.result);
    return text + " ELSE " + otherwise + " END";
}

} // namespace velmark::sql

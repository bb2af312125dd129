#pragma once

#include "platform/data/sql_quoting.h"

#include <QStringList>

#include <initializer_list>

/// Pieces of SQL text that read the same in every dialect.
namespace velmark::sql {

/// ASCII letters, digits and underscores, not led by a digit: such a name needs no quotes.
bool isPlainIdentifier(const QString& name);
/// The text as a number literal. Throws an Error unless it is a whole number.
QString wholeNumber(const QString& text);
/// The query with an ORDER BY, unless the clause is empty.
QString ordered(const QString& query, const QString& orderByClause);

/// One WHEN of a CASE: a list of SQL values between commas, and the expression that they give.
struct When
{
    QString values;
    QString result;
};

QString caseOf(const QString& subject, std::initializer_list<When> branches, const QString& otherwise);

} // namespace velmark::sql

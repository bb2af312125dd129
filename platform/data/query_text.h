#pragma once

#include <QString>

/// What the dataset reads of its query's text. Words inside a quoted text, a quoted name or a comment do not count.
namespace velmark::query_text {

/// The table of a query that reads only one, for the drivers that do not name a column's table; empty where it reads
/// several or the text does not tell.
QString soleTable(const QString& sql);

/// Whether the text holds one statement, with or without a `;` at its end.
bool isOneStatement(const QString& sql);

/// Whether each row of the query's result stands for its own rows of the tables, and the result has no order of its
/// own: then a write changes no row of the result but those that it wrote, and moves none of them.
bool readsRowsApart(const QString& sql);

/// The rows of the query that meet a condition on its result columns.
QString rowsWhere(const QString& sql, const QString& condition);

} // namespace velmark::query_text

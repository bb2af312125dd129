#pragma once

#include "workspace/filter/filter_condition.h"
#include "workspace/filter/list_view_file.h"

/// The statements of a filter as rows of a list. A caption is the field's display name, on every row but the first
/// behind "AND " or "OR ".
namespace velmark::statements {

enum SubItem { DisplayText, Condition, Column, OperatorIndex, RawValue };

/// `conjunction` is "AND" or "OR", or empty for the first row. Throws what buildCondition() throws.
ListRow build(const QString& conjunction, const FilterCriterion& criterion, const TBriskSyncDAOBase& dao,
              bool specifyTable);

/// These two are for a row that is not the first.
QString conjunctionOf(const ListRow& row);
QString withoutConjunction(const ListRow& row);
FilterOperator operatorOf(const ListRow& row);

/// The rows that remain when those at the ascending `indexes` are removed.
QList<ListRow> without(QList<ListRow> rows, const QList<int>& indexes);

/// The conditions with their conjunctions, each followed by a blank; without the word WHERE.
QString whereText(const QList<ListRow>& rows);

/// The content of a statement file. Throws an Error unless it would load as the same filter.
QByteArray fileContent(const QList<ListRow>& rows);

} // namespace velmark::statements

#include "workspace/filter/filter_statements.h"

#include "dao/unit_sync_dao_base.h"
#include "platform/system/code_page.h"
#include "platform/system/error.h"

namespace velmark::statements {

ListRow build(const QString& conjunction, const FilterCriterion& criterion, const TBriskSyncDAOBase& dao,
              bool specifyTable)
{
    const FilterCondition condition = buildCondition(criterion, dao, specifyTable);
    ListRow row{criterion.field.DisplayName,
                {condition.displayText, condition.sql, dao.escapeColumnName(criterion.field.FieldName),
                 QString::number(int(criterion.op))}};
    if (!conjunction.isEmpty())
        row.caption.prepend(conjunction + ' ');
    if (condition.rawValue)
        row.subItems << *condition.rawValue;
    return row;
}

QString conjunctionOf(const ListRow& row)
{
    return row.caption.section(' ', 0, 0);
}

QString withoutConjunction(const ListRow& row)
{
    return row.caption.mid(row.caption.indexOf(' ') + 1);
}

FilterOperator operatorOf(const ListRow& row)
{
    const int index = row.subItems.value(OperatorIndex).toInt();
    return index >= 0 && index <= int(FilterOperator::NotNull) ? FilterOperator(index) : FilterOperator::Equal;
}

QList<ListRow> without(QList<ListRow> rows, const QList<int>& indexes)
{
    for (auto index = indexes.crbegin(); index != indexes.crend(); ++index)
        rows.removeAt(*index);
    if (indexes.contains(0) && !rows.isEmpty())
        rows.first().caption = withoutConjunction(rows.first());
    return rows;
}

QString whereText(const QList<ListRow>& rows)
{
    QString text;
    for (const ListRow& row : rows) {
        const QString condition = row.subItems.value(Condition);
        if (condition.isEmpty())
            continue;
        if (!text.isEmpty())
            text += conjunctionOf(row) + ' ';
        text += condition + ' ';
    }
    return text;
}

QByteArray fileContent(const QList<ListRow>& rows)
{
    // A "?" in a caption does no harm, but a condition with one finds other items.
    for (const ListRow& row : rows) {
        if (!ansi::canEncode(row.subItems.value(Condition) + row.subItems.value(RawValue))) {
            throw Error(QString(R"("%1 %2" has characters that a filter file cannot hold.)")
                            .arg(row.caption, row.subItems.value(DisplayText)));
        }
    }
    return lvf::encode(rows);
}

} // namespace velmark::statements

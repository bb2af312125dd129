#include "workspace/navigation/assignment/category_query.h"

#include "workspace/edition/app_context.h"
#include "workspace/edition/edition_in_use.h"
#include "workspace/edition/sql_template.h"
#include "workspace/items/item_query.h"
#include "workspace/navigation/navigation.h"

#include <QRegularExpression>

namespace velmark {

namespace {

bool hasOwnWhereClause(const TAPPConfig& config)
{
    return config.SelectQuery.contains("WHERE_CLAUSE%");
}

/// The edition's item query with just these columns, fit to be one half of a UNION.
QString select(const Edition& edition, const QString& columns, const QString& join, QString condition)
{
    const TAPPConfig& config = edition.config();
    if (!config.FilterPermanent.isEmpty())
        condition += " AND (" + config.FilterPermanent + ')';
    const QString where = "WHERE " + condition;

    QString sql;
    if (hasOwnWhereClause(config)) {
        // The template's own columns are left out: they may bear our names, or be of types that a UNION refuses.
        const QString rest = config.SelectQuery.section("%FIELDS%", 1, -1, QString::SectionCaseInsensitiveSeps);
        sql = "SELECT " + columns + ' ' + formatTemplate(edition.TransformFieldTokens(rest, {}, where));
    } else {
        sql = formatTemplate(edition.TransformFieldTokens(config.SelectQuery), {columns, join + where});
    }
    static const QRegularExpression order(R"(\sORDER\s+BY\s[^()']*$)", QRegularExpression::CaseInsensitiveOption);
    return sql.remove(order);
}

} // namespace

QString categoryItemsQuery(const AppContext& context, const Navigation& navigation, const ItemQuery& items)
{
    const Edition& edition = context.edition;
    const TAPPConfig& config = edition.config();
    const QString id = config.PrimaryTable + '.' + editionInUse::navigationItemKey(edition.traits(), config.PrimaryKey);
    const QString columns = QString("%1 as ItemLookupCode, %2 as Description, %3 as ID, ")
                                .arg(items.columnSql(config.SKUField), items.columnSql(config.DescriptionField), id);

    const QString categoryKey = items.columnSql(navigation.getActiveNavField(NavLevel::Category).ForeignKey);
    const QString primary = select(edition, columns + "1 AS isPrimary", {}, categoryKey + "=:CategoryID1");

    const QString table = navigation.GetNavTableName();
    QString join;
    QString condition = "productnavigation_level=2 AND productnavigation_navid=:CategoryID2";
    if (hasOwnWhereClause(config)) // Such a template has no place for a further join.
        condition = QString("%1 IN (SELECT productnavigation_itemid FROM %2 WHERE %3)").arg(id, table, condition);
    else
        join = QString(" INNER JOIN %1 ON %2=productnavigation_itemid ").arg(table, id);
    const QString supplementary = select(edition, columns + "0 AS isPrimary", join, condition);

    return primary + " UNION " + supplementary + " ORDER BY Description";
}

} // namespace velmark

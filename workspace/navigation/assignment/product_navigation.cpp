#include "workspace/navigation/assignment/product_navigation.h"

#include "platform/data/dataset.h"
#include "platform/data/values.h"

#include <QSet>

namespace velmark {

namespace {

constexpr int departmentLevel = 1;
constexpr int categoryLevel = 2;

QString keyText(const QVariant& key)
{
    return values::text(key).trimmed();
}

} // namespace

ProductNavigation::ProductNavigation(Connection& connection, QString table)
    : m_connection(connection)
    , m_table(std::move(table))
{}

void ProductNavigation::add(const QVariantList& items, const NavPlace& place)
{
    if (items.isEmpty())
        return;
    Transaction transaction(m_connection);
    QSet<QString> existing;
    for (const Row& row : rowsAround(place))
        existing.insert(row.id);

    const auto insert = prepare("INSERT INTO %1 (productnavigation_id, productnavigation_itemid, "
                                "productnavigation_navid, productnavigation_level, productnavigation_parentnavid) "
                                "VALUES (?, ?, ?, ?, ?)");
    // In the order of the table's key, which keeps the engine from jumping about in its index.
    QMap<QString, QVariant> itemsByText;
    for (const QVariant& item : items)
        itemsByText.insert(keyText(item), item);
    const auto ensureRows = [&](int level, const QVariant& navId, const QVariant& parent) {
        const QString prefix = QString::number(level) + '-' + keyText(navId) + '-';
        for (const auto& [text, item] : itemsByText.asKeyValueRange()) {
            if (const QString id = prefix + text; !existing.contains(id))
                insert->execute(std::array<QVariant, 5>{id, item, navId, level, parent});
        }
    };
    ensureRows(departmentLevel, place.department, 0);
    ensureRows(categoryLevel, place.category, place.department);
    transaction.commit();
}

int ProductNavigation::remove(const QVariantList& items, const NavPlace& place)
{
    QSet<QString> leaving;
    for (const QVariant& item : items)
        leaving.insert(keyText(item));

    Transaction transaction(m_connection);
    std::vector<Row> rows = rowsAround(place);
    std::erase_if(rows, [&](const Row& row) { return !leaving.contains(row.item); });

    // By the table's key, because the item column has no index.
    const auto erase = prepare("DELETE FROM %1 WHERE productnavigation_id=?");
    const QString category = keyText(place.category);
    QSet<QString> removed;
    QSet<QString> stayInDepartment;
    for (const Row& row : rows) {
        if (row.isDepartment)
            continue;
        if (row.navId != category)
            stayInDepartment.insert(row.item);
        else if (erase->execute(std::array{QVariant(row.id)}) != 0)
            removed.insert(row.item);
    }
    for (const Row& row : rows) {
        if (row.isDepartment && !stayInDepartment.contains(row.item))
            erase->execute(std::array{QVariant(row.id)});
    }
    transaction.commit();
    return int(removed.size());
}

/// The rows of the department, of its categories, and of the category even when that has come from another department.
std::vector<ProductNavigation::Row> ProductNavigation::rowsAround(const NavPlace& place) const
{
    DataSet found(m_connection, "SELECT productnavigation_id, productnavigation_itemid, productnavigation_level, "
                                "productnavigation_navid FROM "
                                    + m_table
                                    + " WHERE (productnavigation_level=1 AND productnavigation_navid=:department)"
                                      " OR (productnavigation_level=2 AND (productnavigation_navid=:category"
                                      " OR productnavigation_parentnavid=:department))");
    found.setParameter("department", place.department);
    found.setParameter("category", place.category);
    found.open();

    std::vector<Row> rows;
    rows.reserve(found.recordCount());
    for (const Record& row : found.records()) {
        rows.push_back({.id = row.text(found.field(0)),
                        .item = row.text(found.field(1)),
                        .isDepartment = row.value(found.field(2)).toInt() == departmentLevel,
                        .navId = row.text(found.field(3))});
    }
    return rows;
}

std::unique_ptr<Statement> ProductNavigation::prepare(const QString& sql) const
{
    return m_connection.driver().prepare(sql.arg(m_table), defaultTimeout);
}

} // namespace velmark

#pragma once

#include "platform/data/dataset.h"
#include "tests/platform/data/failure.h"
#include "tests/support/test_database.h"

namespace velmark::test {

using testing::ElementsAre;

/// One field of every row on view, as the user reads it.
inline QStringList texts(const DataSet& dataSet, const QString& field)
{
    QStringList result;
    for (const Record& row : dataSet.records())
        result.append(row.text(field));
    return result;
}

/// Three items, their web attributes in a second table, a batch dataset over the items, and a till beside it.
class ShopFixture : public testing::TestWithParam<Engine>
{
protected:
    ShopFixture()
    {
        till.execute("CREATE TABLE item (id %KEY%, name VARCHAR(20) NOT NULL UNIQUE, price FLOAT, cost DECIMAL(19,4), "
                     "stock INT, added DATETIME, notes MEDIUMTEXT)");
        till.execute("INSERT INTO item VALUES (1, 'Anvil', 9.99, 1.5, 10, '2024-03-31 02:30:00', NULL), "
                     "(2, 'Bolt', 0.1, NULL, 20, NULL, ''), (3, 'Chain', NULL, 12.25, 30, NULL, 'heavy')");
        till.execute("CREATE TABLE web (item_id BIGINT PRIMARY KEY, brand VARCHAR(20), shown BOOLEAN, "
                     "rating INT CHECK (rating <= 5))");
        till.execute("INSERT INTO web VALUES (1, 'Acme', 1, 3), (2, NULL, 0, NULL), (3, 'Zenith', NULL, 5)");
        connection.setConnectionString(till.connectionString());
        connection.open();
        items.setWriteMode(DataSet::WriteMode::Batch);
        items.open();
    }

    void reopen(const QString& sql)
    {
        items.close();
        items.setCommandText(sql);
        items.open();
    }

    /// The key of "web" is not among the fields.
    void openJoin()
    {
        items.defineKey({"item", {{"id", "id"}}});
        items.defineKey({"web", {{"item_id", "id"}}});
        reopen("SELECT i.id, i.name AS title, i.stock, w.brand, w.shown, w.rating "
               "FROM item i LEFT JOIN web w ON w.item_id = i.id ORDER BY i.id");
    }

    void change(qint64 id, const QString& field, const QVariant& value)
    {
        ASSERT_TRUE(items.locate("id", id));
        items.edit();
        items[field].setValue(value);
        items.post();
    }

    void add(const QString& name)
    {
        items.insert();
        items["name"].setValue(name);
        items.post();
    }

    /// The rows written and the conflicts.
    std::pair<int, int> commit()
    {
        const BatchResult result = items.updateBatch();
        return {result.written, result.conflicts};
    }

    QStringList under(DataSet::StatusFilter status, const QString& field)
    {
        items.setStatusFilter(status);
        const QStringList result = texts(items, field);
        items.setStatusFilter(DataSet::StatusFilter::None);
        return result;
    }

    QStringList stored(const QString& columns) { return till.rows("SELECT " + columns + " FROM item ORDER BY id"); }

    TestDatabase till{GetParam()};
    Connection connection;
    DataSet items{connection, "SELECT * FROM item ORDER BY id"};
};

} // namespace velmark::test

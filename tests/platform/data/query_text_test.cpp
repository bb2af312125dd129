#include "platform/data/query_text.h"

#include "tests/support/printing.h"

namespace velmark::test {

namespace {

using namespace query_text;

TEST(QueryText, TheSoleTableIsTheOneThatTheQueryReadsAlone)
{
    const std::pair<const char*, QString> cases[] = {
        {"SELECT * FROM item WHERE id > 1", "item"},
        {"SELECT a FROM [Item Master]", "Item Master"},
        {"SELECT a FROM `web` AS w WHERE w.id = 1", "web"},
        {"SELECT * FROM (SELECT id FROM item) AS x", "item"},
        {"SELECT * FROM item i, web w", ""},
        {"SELECT * FROM item AS i, web", ""},
        {"SELECT * FROM item JOIN web ON web.item_id = item.id", ""},
        {"SELECT id FROM item UNION SELECT id FROM web", ""},
        {"SELECT * FROM dbo.item", ""},
        {"SELECT 1", ""},
        // Words in texts and comments say nothing.
        {"SELECT * FROM item WHERE note = 'JOIN'", "item"},
        {"SELECT * FROM item -- JOIN web", "item"},
        {"SELECT 'FROM note' AS a FROM item", "item"},
        {"SELECT * /* FROM old */ FROM item", "item"},
        {"SELECT * FROM item /* the tills' */, web", ""},
    };
    for (const auto& [sql, table] : cases)
        EXPECT_EQ(soleTable(sql), table) << sql;
}

TEST(QueryText, OnlyAQueryWithoutAnotherStatementIsRead)
{
    const std::pair<const char*, bool> cases[] = {
        {"SELECT * FROM item", true},
        {"SELECT * FROM item;\n ", true},
        {"SELECT * FROM item; SELECT * FROM web", false},
        {"SELECT * FROM item;;", false},
        {"SELECT * FROM item WHERE note = ';'", true},
        {"SELECT * FROM item -- the first; the second", true},
        {"SELECT * FROM item; /* the end */", true},
    };
    for (const auto& [sql, one] : cases)
        EXPECT_EQ(isOneStatement(sql), one) << sql;
}

TEST(QueryText, RowsReadApartHaveNoOrderOrGroupingOfTheirOwn)
{
    const std::pair<const char*, bool> cases[] = {
        {"SELECT i.id, w.brand FROM item i LEFT JOIN web w ON w.item_id = i.id WHERE i.stock > 0", true},
        {"SELECT * FROM item ORDER BY name", false},
        {"SELECT DISTINCT name FROM item", false},
        {"SELECT TOP 10 * FROM item", false},
        {"SELECT * FROM item WHERE id IN (SELECT item_id FROM web)", false},
        {"WITH x AS (SELECT 1) SELECT * FROM x", false},
        {"SELECT * FROM item;", false},
        {"SELECT * FROM item WHERE note = 'top; order'", true},
        {"SELECT * FROM item -- ORDER BY name", true},
        {"SELECT * /* SELECT */ FROM item", true},
        {"SELECT [group] FROM item", true},
    };
    for (const auto& [sql, apart] : cases)
        EXPECT_EQ(readsRowsApart(sql), apart) << sql;
}

TEST(QueryText, TheConditionFollowsTheQueryWithoutItsSemicolon)
{
    const std::pair<const char*, const char*> cases[] = {
        {"SELECT * FROM item", "SELECT * FROM item"},
        {"SELECT * FROM item; \n", "SELECT * FROM item"},
        {"SELECT * FROM item; -- the end", "SELECT * FROM item -- the end"},
        {"SELECT ';' AS mark FROM item", "SELECT ';' AS mark FROM item"},
        {"SELECT 'é' AS a;", "SELECT 'é' AS a"},
    };
    for (const auto& [sql, query] : cases) {
        EXPECT_EQ(rowsWhere(sql, "id = 1"), "SELECT * FROM (\n" + QString(query) + "\n) AS velmark_rows WHERE id = 1")
            << sql;
    }
}

} // namespace

} // namespace velmark::test

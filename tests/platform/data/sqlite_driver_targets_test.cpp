#include "platform/data/sqlite_driver_targets.h"

#include "tests/support/printing.h"
#include "tests/support/test_database.h"

namespace velmark::test {

namespace {

QStringList targetsOf(const char* sql)
{
    QStringList found;
    for (const ParameterTarget& target : parameterTargets(sql))
        found.append(target.column.isEmpty() ? "-" : target.table + '.' + target.column);
    return found;
}

TEST(SqliteParameterTargets, EachParameterIsTiedToTheColumnThatTheTextSays)
{
    const std::pair<const char*, QStringList> cases[] = {
        {"UPDATE `zevVEL` SET `VEL_ReleaseDate` = ?, `Odd``Name` = ? WHERE `ItemID` = ?",
         {"zevVEL.VEL_ReleaseDate", "zevVEL.Odd`Name", "zevVEL.ItemID"}},
        {"UPDATE OR IGNORE main.t SET [a b] = ? WHERE \"k\" IS NOT ? AND d >= ?", {"t.a b", "t.k", "t.d"}},
        {"INSERT INTO t (a, b, c) VALUES (?, 'x?', ?), (?, ?, ?)", {"t.a", "t.c", "t.a", "t.b", "t.c"}},
        {"INSERT INTO t (a, b) VALUES (?, date(?))", {"t.a"}},
        {"SELECT a FROM t AS x WHERE x.day = ?2 AND -- day = ?\n ? < 3 OR /* a = ? */ b <> ?",
         {"-", "t.day", "-", "t.b"}},
        {"DELETE FROM t WHERE k = ?", {"t.k"}},
        {"SELECT ? + 1", {}},
        {"WITH x AS (SELECT 1) SELECT * FROM x WHERE a = ?", {}},
        {"SELECT name FROM pragma_table_info(?) WHERE pk > 0 ORDER BY pk, cid", {}},
    };
    for (const auto& [sql, expected] : cases)
        EXPECT_EQ(targetsOf(sql), expected) << sql;
}

/// Another table's column of the same name may hold another type, and the text does not tell whose column it is.
TEST(SqliteParameterTargets, OnlyTheStatementsOwnTableIsTiedToAParameter)
{
    const std::pair<const char*, QStringList> cases[] = {
        {"UPDATE item SET note = (SELECT label FROM sale WHERE stamp = ?)", {}},
        {"UPDATE item SET stamp = ?, note = (SELECT label FROM sale WHERE stamp = ?) WHERE id = ?",
         {"item.stamp", "-", "item.id"}},
        {"UPDATE t SET d = ? WHERE k = ? AND EXISTS (SELECT 1 FROM s WHERE k = ? AND (d = ?))", {"t.d", "t.k"}},
        {"DELETE FROM t WHERE k IN (SELECT k FROM s WHERE d = ?) OR d = ?", {"-", "t.d"}},
        {"INSERT INTO t (a, d) VALUES (?, (SELECT d FROM s WHERE d = ?))", {"t.a"}},
        {"SELECT * FROM item JOIN sale ON sale.item = item.id WHERE stamp = ?", {}},
        {"SELECT * FROM item i, sale s WHERE s.item = i.id AND stamp = ?", {}},
        {"SELECT * FROM item WHERE stamp = ? UNION SELECT * FROM sale WHERE stamp = ?", {}},
        {"INSERT INTO item (stamp) SELECT stamp FROM sale WHERE stamp = ?", {}},
        {"UPDATE item SET stamp = ? FROM sale WHERE sale.item = item.id AND sale.stamp = ?", {}},
        {"SELECT * FROM item WHERE stamp = ? ORDER BY stamp, id LIMIT 1, 2", {"item.stamp"}},
    };
    for (const auto& [sql, expected] : cases)
        EXPECT_EQ(targetsOf(sql), expected) << sql;
}

TEST(SqliteParameterTargets, AMomentComparedWithAnotherTablesColumnIsWrittenInFull)
{
    TestDatabase shop(Engine::Sqlite);
    shop.execute("CREATE TABLE item (id INTEGER PRIMARY KEY, stamp DATE, note TEXT)");
    shop.execute("CREATE TABLE sale (item INT, stamp DATETIME, label TEXT)");
    shop.execute("INSERT INTO item VALUES (1, '2024-10-07', NULL)");
    shop.execute("INSERT INTO sale VALUES (1, '2024-10-07 15:30:00', 'late')");
    const Parameters afternoon{{"at", QDateTime({2024, 10, 7}, {15, 30}, Qt::UTC)}};
    shop.execute("UPDATE item SET note = (SELECT label FROM sale WHERE stamp = :at)", afternoon);
    EXPECT_EQ(shop.rows("SELECT note FROM item"), QStringList("late"));
    EXPECT_EQ(shop.rows("SELECT count(*) FROM item JOIN sale ON sale.item = item.id WHERE sale.stamp = :at", afternoon),
              QStringList("1"));
}

} // namespace

} // namespace velmark::test

#include "platform/data/sqlite_driver_targets.h"

#include "tests/support/printing.h"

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
    };
    for (const auto& [sql, expected] : cases)
        EXPECT_EQ(targetsOf(sql), expected) << sql;
}

} // namespace

} // namespace velmark::test

// Applying a batch of changed rows, on SQLite and on MariaDB.

#include "bench/bare_sqlite.h"
#include "bench/shop.h"
#include "tests/support/mariadb_server.h"

#include <sql.h>
#include <sqlext.h>

namespace velmark::bench {
namespace {

/// The condition by which the program finds that an integer column still holds what was read.
QString guardOf(const Dialect& dialect, const QString& column)
{
    const QString& same = dialect.sameExactNumber.isEmpty() ? dialect.sameValue : dialect.sameExactNumber;
    return '(' + same.arg(dialect.quoted(column)) + ')';
}

/// Gives the rows with the lowest keys another priority, and times only the applying.
double commitBatch(Shop& shop, int rowCount)
{
    DataSet& items = shop.items();
    items.requery();
    {
        const DataSet::ControlsLock lock(items);
        const Field& key = items["ItemID"];
        Field& priority = items["VEL_Priority"];
        items.first();
        do {
            if (key.asInteger() <= rowCount) {
                items.edit();
                priority.setValue(priority.asInteger() + 1);
            }
        } while (items.next());
    }
    return seconds([&] { require(items.updateBatch().written == rowCount, "every row is written"); });
}

/// The same guarded UPDATEs as the program sends, through SQLite's C API.
double commitBare(BareSqlite& database, const QString& guard, int rowCount)
{
    std::vector<qint64> priorities;
    const auto read =
        database.prepare(QString("SELECT VEL_Priority FROM zevVEL ORDER BY ItemID LIMIT %1").arg(rowCount));
    while (sqlite3_step(read.get()) == SQLITE_ROW)
        priorities.push_back(sqlite3_column_int64(read.get(), 0));

    return seconds([&] {
        database.execute("BEGIN IMMEDIATE");
        const auto update = database.prepare("UPDATE zevVEL SET VEL_Priority = ? WHERE ItemID = ? AND " + guard);
        const int parameters = sqlite3_bind_parameter_count(update.get());
        for (int row = 0; row < rowCount; ++row) {
            sqlite3_bind_int64(update.get(), 1, priorities[row] + 1);
            sqlite3_bind_int64(update.get(), 2, row + 1);
            for (int parameter = 3; parameter <= parameters; ++parameter)
                sqlite3_bind_int64(update.get(), parameter, priorities[row]);
            sqlite3_step(update.get());
            sqlite3_reset(update.get());
            require(sqlite3_changes(database.handle()) == 1, "the bare update finds its row");
        }
        database.execute("COMMIT");
    });
}

Ratio measureCommit()
{
    Shop shop;
    BareSqlite bare(shop.databasePath());
    const QString guard = guardOf(shop.context().connection.driver().dialect(), "VEL_Priority");
    const int rowCount = scaled(100'000);
    // The disk is shared, and a few more rounds keep a slow moment of it out of the medians.
    return compare({"commit", [&] { return commitBatch(shop, rowCount); }},
                   {"bare updates", [&] { return commitBare(bare, guard, rowCount); }}, 9);
}

/// Items and their web attributes, each row of the join changed in both tables.
class MariaDbShop
{
public:
    explicit MariaDbShop(int rowCount)
        : m_rowCount(rowCount)
    {
        m_connection.setConnectionString(m_server.connectionString());
        m_connection.open();
        m_connection.execute("CREATE TABLE item (id INT PRIMARY KEY, name VARCHAR(40) NOT NULL, stock INT)");
        m_connection.execute("CREATE TABLE web (item_id INT PRIMARY KEY, brand VARCHAR(40), priority INT)");
        m_connection.execute("INSERT INTO item SELECT seq, CONCAT('Item ', seq), 0 FROM seq_1_to_"
                             + QString::number(rowCount));
        m_connection.execute("INSERT INTO web SELECT seq, 'Acme', 0 FROM seq_1_to_" + QString::number(rowCount));
        m_items.setWriteMode(DataSet::WriteMode::Batch);
        m_items.defineKey({"item", {{"id", "id"}}});
        m_items.defineKey({"web", {{"item_id", "id"}}});
    }

    QString connectionString() const { return m_server.connectionString(); }
    const Dialect& dialect() { return m_connection.driver().dialect(); }
    int rowCount() const { return m_rowCount; }
    /// What both tables hold, the same for every row.
    int round() const { return m_round; }

    double commit()
    {
        m_items.close();
        m_items.open();
        {
            const DataSet::ControlsLock lock(m_items);
            Field& stock = m_items["stock"];
            Field& priority = m_items["priority"];
            do {
                m_items.edit();
                stock.setValue(m_round + 1);
                priority.setValue(m_round + 1);
            } while (m_items.next());
        }
        ++m_round;
        return seconds([&] { require(m_items.updateBatch().written == m_rowCount, "every row is written"); });
    }

    void advance() { ++m_round; }

private:
    test::MariaDbServer m_server;
    Connection m_connection;
    DataSet m_items{m_connection, "SELECT i.id, i.stock, w.priority FROM item i JOIN web w ON w.item_id = i.id"};
    int m_rowCount;
    int m_round = 0;
};

void check(SQLRETURN code, const char* what)
{
    require(SQL_SUCCEEDED(code), what);
}

/// The program's two guarded UPDATEs for each row, sent through ODBC with nothing in between.
double commitBareOdbc(MariaDbShop& shop)
{
    SQLHENV environment = SQL_NULL_HENV;
    SQLHDBC connection = SQL_NULL_HDBC;
    check(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment), "an ODBC environment");
    SQLSetEnvAttr(environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    check(SQLAllocHandle(SQL_HANDLE_DBC, environment, &connection), "an ODBC connection");
    QByteArray text = shop.connectionString().toUtf8();
    check(SQLDriverConnect(connection, nullptr, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS, nullptr, 0, nullptr,
                           SQL_DRIVER_NOPROMPT),
          "the bare connection");
    SQLSetConnectAttr(connection, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0);

    const Dialect& dialect = shop.dialect();
    const QString webGuard = "item_id = ? AND " + guardOf(dialect, "priority");
    const QByteArray sql[] = {
        ("UPDATE item SET stock = ? WHERE id = ? AND " + guardOf(dialect, "stock")
         + " AND EXISTS (SELECT 1 FROM web WHERE " + webGuard + ')')
            .toUtf8(),
        ("UPDATE web SET priority = ? WHERE " + webGuard).toUtf8(),
    };
    SQLBIGINT next = shop.round() + 1;
    SQLBIGINT old = shop.round();
    SQLBIGINT id = 0;
    SQLHSTMT statements[2] = {SQL_NULL_HSTMT, SQL_NULL_HSTMT};
    for (int index = 0; index < 2; ++index) {
        check(SQLAllocHandle(SQL_HANDLE_STMT, connection, &statements[index]), "an ODBC statement");
        check(SQLPrepare(statements[index], reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql[index].constData())),
                         SQL_NTS),
              "a bare statement compiles");
        SQLBIGINT* values[] = {&next, &id, &old, &id, &old};
        const int count = index == 0 ? 5 : 3;
        for (int parameter = 0; parameter < count; ++parameter) {
            check(SQLBindParameter(statements[index], SQLUSMALLINT(parameter + 1), SQL_PARAM_INPUT, SQL_C_SBIGINT,
                                   SQL_BIGINT, 0, 0, values[parameter], 0, nullptr),
                  "a bare parameter");
        }
    }

    const double time = seconds([&] {
        for (id = 1; id <= shop.rowCount(); ++id) {
            for (SQLHSTMT statement : statements) {
                check(SQLExecute(statement), "a bare update");
                SQLLEN count = 0;
                SQLRowCount(statement, &count);
                require(count == 1, "the bare update finds its row");
            }
        }
        check(SQLEndTran(SQL_HANDLE_DBC, connection, SQL_COMMIT), "the bare commit");
    });
    shop.advance();
    for (SQLHSTMT statement : statements)
        SQLFreeHandle(SQL_HANDLE_STMT, statement);
    SQLDisconnect(connection);
    SQLFreeHandle(SQL_HANDLE_DBC, connection);
    SQLFreeHandle(SQL_HANDLE_ENV, environment);
    return time;
}

Ratio measureMariaDbCommit()
{
    MariaDbShop shop(scaled(10'000));
    return compare({QString("commit of %1 rows").arg(shop.rowCount()), [&] { return shop.commit(); }},
                   {"bare updates", [&] { return commitBareOdbc(shop); }});
}

const Figure commit("commit", measureCommit);
const Figure commitMariaDb("commit-mariadb", measureMariaDbCommit);

} // namespace
} // namespace velmark::bench

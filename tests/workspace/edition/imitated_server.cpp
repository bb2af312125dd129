#include "tests/workspace/edition/imitated_server.h"

#include "tests/support/transact_sql_driver.h"

#include <QRegularExpression>

namespace velmark::test {
namespace {

/// Each engine's own catalogue, over SQLite's.
constexpr const char* catalogue[] = {
    R"(CREATE TEMP VIEW types (word, xtype, odbc, openedge) AS VALUES
       ('%char%', 231, 12, 'varchar'), ('%int%', 56, 4, 'integer'), ('bit', 104, -7, 'bit'),
       ('%text', 99, -1, 'lvarchar'), ('clob', 99, -1, 'lvarchar'), ('float', 62, 8, 'float'),
       ('double', 62, 8, 'float'), ('money', 60, 2, 'numeric'), ('decimal%', 106, 2, 'numeric'),
       ('date%', 61, 11, 'date'), ('timestamp', 189, 11, 'date'), ('uniqueidentifier', 36, 0, ''))",
    "CREATE TEMP VIEW sysobjects AS SELECT name AS id, name FROM sqlite_master WHERE type = 'table'",
    R"(CREATE TEMP VIEW syscolumns AS
       SELECT o.id, c.name, xtype, odbc, openedge, CAST(substr(c.type, instr(c.type, '(') + 1) AS int) AS length
       FROM sysobjects o JOIN pragma_table_info(o.name) c LEFT JOIN types ON c.type LIKE word)",
    R"(CREATE TEMP VIEW fSQLColumns AS SELECT id, name AS COLUMN_NAME, length AS Precision, odbc AS DATA_TYPE,
       '' AS TYPE_NAME, '' AS COLUMN_DEF, 1 AS Nullable FROM syscolumns)",
    "CREATE TEMP VIEW systables AS SELECT name AS TBL, 'Pub' AS owner FROM sysobjects",
    R"(CREATE TEMP VIEW SYSCOLUMNS_FULL AS
       SELECT id AS TBL, name AS COL, length AS WIDTH, openedge AS COLTYPE, 0 AS COL_SUBTYPE FROM syscolumns)",
};

QRegularExpression pattern(const QString& text)
{
    return QRegularExpression(text, QRegularExpression::CaseInsensitiveOption
                                        | QRegularExpression::DotMatchesEverythingOption);
}

QString translated(QString sql)
{
    static const std::pair<QRegularExpression, QString> rules[] = {
        {pattern(R"(\b(dbo|sysprogress|pub)\.)"), ""},
        {pattern(R"(\bid = OBJECT_ID\()"), "id = ("},
        {pattern(R"(fSQLColumns\([^,]*,([^,]*),null\))"), R"(fSQLColumns WHERE id = \1)"},
        {pattern(R"(^\s*CALL psp_indexes\([ ,]*('.*')\).*)"),
         R"(SELECT name AS INDEX_NAME FROM pragma_index_list(\1))"},
        {pattern(R"(^IF NOT EXISTS .* ALTER TABLE (\S+) ADD CONSTRAINT (\S+) PRIMARY KEY CLUSTERED)"),
         R"(CREATE UNIQUE INDEX IF NOT EXISTS \2 ON \1)"},
        {pattern(R"((\[?(big)?int(eger)?\]? )?\bIDENTITY\b(\(1, ?1\))?( NOT NULL| PRIMARY KEY| DEFAULT 0)*)"),
         "INTEGER PRIMARY KEY"},
        {pattern("BIGINT PRIMARY KEY DEFAULT -1"), "INTEGER PRIMARY KEY"},
        {pattern(R"(\b(GETDATE|NOW)\(\))"), "CURRENT_TIMESTAMP"},
    };
    for (const auto& [from, to] : rules)
        sql.replace(from, to);
    return sql;
}

class StatementWithoutTables : public Statement
{
public:
    explicit StatementWithoutTables(std::unique_ptr<Statement> statement)
        : m_statement(std::move(statement))
    {}

    qint64 execute(std::span<const QVariant> parameters) override { return m_statement->execute(parameters); }
    void query(std::span<const QVariant> parameters, RowStore& rows) override { m_statement->query(parameters, rows); }

    std::vector<FieldDef> columns() const override
    {
        std::vector<FieldDef> columns = m_statement->columns();
        for (FieldDef& column : columns)
            column.table = column.column = QString();
        return columns;
    }

private:
    std::unique_ptr<Statement> m_statement;
};

class ImitatedServer : public Driver
{
public:
    ImitatedServer(const QString& sqliteConnectionString, bool needsFrom)
        : m_sqlite(openTransactSqlDriver(sqliteConnectionString))
        , m_needsFrom(needsFrom)
    {
        for (const char* view : catalogue)
            m_sqlite->prepare(view, defaultTimeout)->execute({});
    }

    std::unique_ptr<Statement> prepare(const QString& sql, std::chrono::seconds timeout) override
    {
        if (m_needsFrom && sql.startsWith("SELECT") && !sql.contains("FROM"))
            throw DatabaseError(DatabaseError::Kind::Other, "Syntax error", sql);
        return std::make_unique<StatementWithoutTables>(m_sqlite->prepare(translated(unguarded(sql)), timeout));
    }

    const Dialect& dialect() const override { return m_sqlite->dialect(); }
    void begin() override { m_sqlite->begin(); }
    void commit() override { m_sqlite->commit(); }
    void rollback() override { m_sqlite->rollback(); }
    QStringList tableNames() override { return m_sqlite->tableNames(); }
    QStringList keyColumns(const QString&) override { return {}; }

private:
    /// Decides an "add the column when it is missing".
    QString unguarded(const QString& sql)
    {
        static const auto guard = pattern(R"(^IF .*?\('\[?(\w+)\]?'\)?, '(\w+)'.* IS NULL\s+(ALTER TABLE .*))");
        const QRegularExpressionMatch match = guard.match(sql);
        if (!match.hasMatch())
            return sql;
        RowStore found;
        const QVariant names[] = {match.captured(1), match.captured(2)};
        m_sqlite->prepare("SELECT 1 FROM pragma_table_info(?) WHERE name LIKE ?", defaultTimeout)->query(names, found);
        return found.rowCount() == 0 ? match.captured(3) : "SELECT 1";
    }

    std::unique_ptr<Driver> m_sqlite;
    bool m_needsFrom;
};

} // namespace

Connection::DriverFactory imitatedServer(const QString& sqliteConnectionString)
{
    return [=](const QString& connectionString) {
        // OpenEdge has no SELECT without a table.
        return std::make_unique<ImitatedServer>(sqliteConnectionString, connectionString.contains("UnifyPOS"));
    };
}

} // namespace velmark::test

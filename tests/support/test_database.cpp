#include "tests/support/test_database.h"

#include "platform/data/connection_string.h"

#include <QFile>

#include <QRegularExpression>

namespace velmark::test {

TestDatabase::TestDatabase(Engine engine, const QString& name)
{
    if (engine == Engine::MariaDb) {
        m_connectionString = m_server.emplace(name).connectionString();
    } else {
        m_filePath = m_folder.filePath(name + ".sqlite");
        QFile(m_filePath).open(QIODevice::WriteOnly);
        m_connectionString = "Provider=SQLite;Data Source=" + ConnectionString::quoted(m_filePath);
    }
    m_connection.setConnectionString(m_connectionString);
    m_connection.open();
}

void TestDatabase::breakConnections()
{
    m_connection.close();
    server().restart();
    m_connection.open();
}

qint64 TestDatabase::execute(QString sql, const Parameters& parameters)
{
    sql.replace("%KEY%", m_server ? "BIGINT PRIMARY KEY AUTO_INCREMENT" : "INTEGER PRIMARY KEY");
    return m_connection.execute(sql, parameters);
}

QVariant TestDatabase::scalar(const QString& sql, const Parameters& parameters)
{
    return m_connection.scalar(sql, parameters);
}

QStringList TestDatabase::rows(const QString& sql, const Parameters& parameters)
{
    RowStore store;
    m_connection.query(sql, parameters, store);
    QStringList lines;
    for (int row = 0; row < store.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < store.columnCount(); ++column) {
            const QVariant value = store.column(column).value(row);
            cells.append(value.isValid() ? value.toString() : "NULL");
        }
        lines.append(cells.join('|'));
    }
    return lines;
}

QStringList TestDatabase::contents()
{
    const bool isSqlite = engine() == Engine::Sqlite;
    QStringList all = isSqlite ? rows("SELECT sql FROM sqlite_master") : QStringList();
    for (const QString& name : m_connection.tableNames()) {
        const QString table = m_connection.driver().dialect().quoted(name);
        if (!isSqlite)
            all +=
                rows("SHOW CREATE TABLE " + table).replaceInStrings(QRegularExpression(R"( AUTO_INCREMENT=\d+)"), "");
        all += rows("SELECT * FROM " + table);
    }
    return all;
}

} // namespace velmark::test

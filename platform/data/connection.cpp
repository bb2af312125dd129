#include "platform/data/connection.h"

#include "platform/data/connection_string.h"
#include "platform/data/odbc/odbc_driver.h"
#include "platform/data/sqlite_driver.h"
#include "platform/system/folders.h"

#include <QRegularExpression>

namespace velmark {

namespace {

struct BoundStatement
{
    QString sql;
    std::vector<QVariant> values;
};

/// Turns each `:name` that has a value into "?". Literals, quoted names and comments are stepped over.
BoundStatement bind(const QString& sql, const Parameters& parameters, const Dialect& dialect)
{
    if (parameters.isEmpty())
        return {sql, {}};

    static const QString rest = R"(|"[^"]*+"|`[^`]*+`|\[(?:[^\]]++|\]\])*+\]|--[^\n]*+|/\*[\s\S]*?\*/|:(\w+))";
    static const QRegularExpression standard("'[^']*+'" + rest);
    static const QRegularExpression withBackslashes(R"('(?:[^'\\]++|\\[\s\S])*+')" + rest);

    Parameters byLowerName;
    for (const auto& [name, value] : parameters.asKeyValueRange())
        byLowerName.insert(name.toLower(), value);

    BoundStatement bound;
    qsizetype copied = 0;
    for (const auto& match : (dialect.backslashEscapes ? withBackslashes : standard).globalMatch(sql)) {
        const auto parameter = byLowerName.constFind(match.captured(1).toLower());
        if (parameter == byLowerName.cend())
            continue;
        bound.sql += sql.sliced(copied, match.capturedStart() - copied) + '?';
        bound.values.push_back(*parameter);
        copied = match.capturedEnd();
    }
    bound.sql += sql.sliced(copied);
    return bound;
}

} // namespace

std::unique_ptr<Driver> openDriver(const QString& connectionString)
{
    const ConnectionString parsed(connectionString);
    if (parsed.value("Provider").startsWith("SQLite", Qt::CaseInsensitive))
        return openSqliteDriver(folders::fromStoredPath(parsed.value("Data Source")));
    return openOdbcDriver(connectionString);
}

Connection::Connection(QObject* parent)
    : QObject(parent)
{}

Connection::~Connection() = default;

QString Connection::provider() const
{
    return ConnectionString(m_connectionString).value("Provider");
}

void Connection::open()
{
    if (isOpen())
        return;
    m_driver = m_driverFactory(m_connectionString);
    ++m_session;
    emit afterConnect();
}

void Connection::close()
{
    if (!isOpen())
        return;
    emit beforeDisconnect();
    m_driver.reset();
    m_transactionDoomed = true;
    emit afterDisconnect();
}

Driver& Connection::driver()
{
    if (!m_driver)
        throw DatabaseError(DatabaseError::Kind::ConnectionLost, "There is no connection to the database.");
    return *m_driver;
}

QStringList Connection::tableNames()
{
    return driver().tableNames();
}

qint64 Connection::execute(const QString& sql, const Parameters& parameters, std::chrono::seconds timeout)
{
    const BoundStatement bound = bind(sql, parameters, driver().dialect());
    return driver().prepare(bound.sql, timeout)->execute(bound.values);
}

std::vector<FieldDef> Connection::query(const QString& sql, const Parameters& parameters, RowStore& rows,
                                        std::chrono::seconds timeout)
{
    const BoundStatement bound = bind(sql, parameters, driver().dialect());
    const auto statement = driver().prepare(bound.sql, timeout);
    statement->query(bound.values, rows);
    return statement->columns();
}

std::vector<FieldDef> Connection::query(const QString& sql, const Parameters& parameters, RowStore& rows,
                                        std::chrono::seconds timeout, std::optional<ReadMark>& mark)
{
    const BoundStatement bound = bind(sql, parameters, driver().dialect());
    const auto statement = driver().prepare(bound.sql, timeout);
    mark.reset();
    statement->markReads();
    statement->query(bound.values, rows);
    mark = statement->readMark();
    if (mark)
        mark->session = m_session;
    return statement->columns();
}

std::optional<qint64> Connection::ownRowChanges()
{
    return isOpen() ? m_driver->ownRowChanges() : std::nullopt;
}

QVariant Connection::scalar(const QString& sql, const Parameters& parameters)
{
    RowStore rows;
    query(sql, parameters, rows);
    return rows.rowCount() > 0 ? rows.column(0).value(0) : QVariant();
}

Transaction::Transaction(Connection& connection)
    : m_connection(connection)
{
    if (!connection.inTransaction()) {
        connection.driver().begin();
        connection.m_transactionDoomed = false;
    }
    ++connection.m_transactionDepth;
}

Transaction::~Transaction()
{
    if (m_committed)
        return;
    m_connection.m_transactionDoomed = true;
    if (--m_connection.m_transactionDepth > 0)
        return;
    try {
        m_connection.driver().rollback();
    } catch (const DatabaseError&) {
        // The connection is gone, and the server has rolled back by itself.
    }
}

void Transaction::commit()
{
    if (m_connection.m_transactionDoomed)
        throw DatabaseError(DatabaseError::Kind::Other, "The changes were undone, because one of them failed.");
    if (m_connection.m_transactionDepth == 1)
        m_connection.driver().commit();
    --m_connection.m_transactionDepth;
    m_committed = true;
}

} // namespace velmark

#include "platform/data/odbc/odbc_driver.h"

#include "platform/data/connection_string.h"
#include "platform/data/odbc/odbc_result.h"
#include "platform/data/odbc/odbc_session.h"
#include "platform/data/odbc/odbc_statement.h"
#include "platform/data/odbc/odbc_translation.h"

#include <QMap>

#include <array>
#include <future>
#include <thread>

namespace velmark {

namespace {

using namespace odbc;

constexpr std::chrono::seconds defaultLoginTimeout{15};

/// The answer of one of ODBC's catalogue functions, whose columns are known by their numbers.
class Listing
{
public:
    template <typename Call>
    Listing(const Session& session, Call call)
    {
        const Handle statement(SQL_HANDLE_STMT, session.connection());
        statement.check(call(statement.get()));
        Result(statement).readRowByRow(m_rows);
    }

    int size() const { return m_rows.rowCount(); }
    QString text(int row, int number) const { return m_rows.column(number - 1).value(row).toString(); }
    QString schema(int row) const { return text(row, 2); }
    QString table(int row) const { return text(row, 3); }
    /// Drivers take names as patterns and may look into every database, so their answers need sifting.
    bool isIn(int row, const QString& catalog) const
    {
        return catalog.isEmpty() || text(row, 1).isEmpty() || same(text(row, 1), catalog);
    }
    bool isAbout(int row, const QString& catalog, const QString& name) const
    {
        return isIn(row, catalog) && same(table(row), name);
    }

private:
    static bool same(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

    RowStore m_rows;
};

SQLWCHAR* wideOrNull(const QString& text)
{
    return text.isEmpty() ? nullptr : wide(text);
}

SQLSMALLINT lengthOf(const QString& text)
{
    return SQLSMALLINT(text.size());
}

class OdbcDriver : public Driver
{
public:
    OdbcDriver(const QString& odbcString, std::chrono::seconds loginTimeout)
        : m_session(odbcString, loginTimeout)
    {}

    const Dialect& dialect() const override { return m_session.engine().dialect; }

    std::unique_ptr<Statement> prepare(const QString& sql, std::chrono::seconds timeout) override
    {
        return makeStatement(m_session, sql, timeout);
    }

    void begin() override { m_session.begin(); }
    void commit() override { m_session.commit(); }
    void rollback() override { m_session.rollback(); }

    QStringList tableNames() override
    {
        static const QStringList systemSchemas{"sys", "INFORMATION_SCHEMA", "SYSPROGRESS"};
        const QString catalog = currentCatalog();
        const QString types = "TABLE,VIEW";
        const Listing tables(m_session, [&](SQLHANDLE statement) {
            return SQLTablesW(statement, wideOrNull(catalog), lengthOf(catalog), nullptr, 0, nullptr, 0, wide(types),
                              lengthOf(types));
        });
        QStringList names;
        for (int row = 0; row < tables.size(); ++row) {
            if (tables.isIn(row, catalog) && !systemSchemas.contains(tables.schema(row), Qt::CaseInsensitive))
                names.append(tables.table(row));
        }
        return names;
    }

    StoredForm storedForm(const QString& table, const QString& column) override
    {
        const QString& sql = m_session.engine().keptValuesQuery;
        if (sql.isEmpty())
            return {};
        RowStore answer;
        const QVariant parameters[] = {table, column};
        prepare(sql, std::chrono::seconds(0))->query(parameters, answer);
        const QString kept = answer.rowCount() == 1 ? answer.column(0).value(0).toString() : QString();
        const QMetaType::Type type = kept == "integer" ? QMetaType::LongLong
                                     : kept == "text"  ? QMetaType::QString
                                                       : QMetaType::UnknownType;
        if (type == QMetaType::UnknownType)
            return {};
        return [type](const QVariant& written) -> std::optional<QVariant> {
            if (written.typeId() == QMetaType::UnknownType)
                return QVariant();
            if (written.typeId() != type || (type == QMetaType::QString && !written.toString().isValidUtf16()))
                return std::nullopt;
            return written;
        };
    }

    QStringList keyColumns(const QString& table) override
    {
        const QString catalog = currentCatalog();
        const QStringList key = primaryKey(catalog, table);
        return key.isEmpty() ? uniqueIndex(catalog, table) : key;
    }

private:
    /// Empty for an engine that has no catalogues.
    QString currentCatalog() const
    {
        return m_session.info(SQL_CATALOG_NAME) == "Y" ? m_session.info(SQL_DATABASE_NAME) : QString();
    }

    QStringList primaryKey(const QString& catalog, const QString& table) const
    {
        enum { ColumnName = 4, Sequence = 5 };
        const Listing keys(m_session, [&](SQLHANDLE statement) {
            return SQLPrimaryKeysW(statement, wideOrNull(catalog), lengthOf(catalog), nullptr, 0, wide(table),
                                   lengthOf(table));
        });
        QMap<int, QString> columns;
        for (int row = 0; row < keys.size(); ++row) {
            if (keys.isAbout(row, catalog, table))
                columns.insert(keys.text(row, Sequence).toInt(), keys.text(row, ColumnName));
        }
        return columns.values();
    }

    QStringList uniqueIndex(const QString& catalog, const QString& table) const
    {
        enum { NonUnique = 4, IndexName = 6, ColumnName = 9, FilterCondition = 13 };
        const Listing parts(m_session, [&](SQLHANDLE statement) {
            return SQLStatisticsW(statement, wideOrNull(catalog), lengthOf(catalog), nullptr, 0, wide(table),
                                  lengthOf(table), SQL_INDEX_UNIQUE, SQL_QUICK);
        });
        QMap<QString, QStringList> indexes;
        for (int row = 0; row < parts.size(); ++row) {
            if (parts.isAbout(row, catalog, table) && parts.text(row, NonUnique) == "0"
                && parts.text(row, FilterCondition).isEmpty())
                indexes[parts.text(row, IndexName)].append(parts.text(row, ColumnName));
        }
        return indexes.isEmpty() ? QStringList() : indexes.first();
    }

    Session m_session;
};

/// SQLDrivers and SQLDataSources list their names in the same way.
QStringList listNames(decltype(&SQLDriversW) list)
{
    const Handle environment;
    std::array<SQLWCHAR, 512> name{};
    std::array<SQLWCHAR, 4096> details{};
    SQLSMALLINT length = 0;
    QStringList names;
    while (SQL_SUCCEEDED(list(environment.get(), names.isEmpty() ? SQL_FETCH_FIRST : SQL_FETCH_NEXT, name.data(),
                              SQLSMALLINT(name.size() - 1), &length, details.data(), SQLSMALLINT(details.size() - 1),
                              &length)))
        names.append(fromWide(name.data()));
    return names;
}

} // namespace

std::unique_ptr<Driver> openOdbcDriver(const QString& connectionString)
{
    const std::chrono::seconds stated{ConnectionString(connectionString).value("Connect Timeout").toInt()};
    const std::chrono::seconds timeout = stated.count() > 0 ? stated : defaultLoginTimeout;

    // Neither MariaDB's driver nor FreeTDS keeps to the login time-out when a server answers and then falls silent.
    // So a thread waits in our place; if it is left behind, it disposes of whatever it gets in the end.
    std::packaged_task login([odbcString = translate(connectionString, installedOdbcDrivers()), timeout] {
        return std::make_unique<OdbcDriver>(odbcString, timeout);
    });
    auto driver = login.get_future();
    std::thread(std::move(login)).detach();
    if (driver.wait_for(timeout) != std::future_status::ready) {
        throw DatabaseError(DatabaseError::Kind::ConnectionLost,
                            "The database server did not answer in time. Check its name and that it is running.");
    }
    return driver.get();
}

QStringList installedOdbcDrivers()
{
    return listNames(SQLDriversW);
}

QStringList odbcDataSources()
{
    return listNames(SQLDataSourcesW);
}

} // namespace velmark

#pragma once

#include "platform/data/connection.h"
#include "tests/support/mariadb_server.h"

#include <gtest/gtest.h>

#include <optional>

namespace velmark::test {

enum class Engine { Sqlite, MariaDb };

/// A new, empty database on either engine, with a connection that stands for somebody else: the till, say.
///
///     class Prices : public testing::TestWithParam<Engine> { protected: TestDatabase database{GetParam()}; };
///     INSTANTIATE_TEST_SUITE_P(, Prices, bothEngines(), engineName);
class TestDatabase
{
public:
    /// The name is that of the MariaDB database, or of the SQLite file without ".sqlite".
    explicit TestDatabase(Engine engine, const QString& name = "shop");

    Engine engine() const { return m_server ? Engine::MariaDb : Engine::Sqlite; }
    const QString& connectionString() const { return m_connectionString; }
    /// Only for SQLite.
    const QString& filePath() const { return m_filePath; }
    /// Only for MariaDB.
    MariaDbServer& server() { return m_server.value(); }
    /// Kills and restarts the MariaDB server, which breaks every connection but this object's own.
    void breakConnections();

    Connection& connection() { return m_connection; }
    /// "%KEY%" stands for the engine's type of a primary key that numbers new rows.
    qint64 execute(QString sql, const Parameters& parameters = {});
    QVariant scalar(const QString& sql, const Parameters& parameters = {});
    /// Each row of a query as its values between bars: "1|Anvil|NULL".
    QStringList rows(const QString& sql, const Parameters& parameters = {});
    /// Every table's definition and rows.
    QStringList contents();

private:
    QTemporaryDir m_folder;
    std::optional<MariaDbServer> m_server;
    QString m_filePath;
    QString m_connectionString;
    Connection m_connection;
};

inline auto bothEngines()
{
    return testing::Values(Engine::Sqlite, Engine::MariaDb);
}

inline std::string engineName(const testing::TestParamInfo<Engine>& info)
{
    return info.param == Engine::Sqlite ? "Sqlite" : "MariaDb";
}

} // namespace velmark::test

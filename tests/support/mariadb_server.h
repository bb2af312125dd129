#pragma once

#include <QProcess>
#include <QTemporaryDir>

namespace velmark::test {

/// A MariaDB server of the test's own, on loopback, with one empty database. It dies with the test.
///
/// Like many a shop's server it is not strict: left to itself, it cuts and clamps values that do not fit.
class MariaDbServer
{
public:
    /// With a password, the server checks the logins of its user "root", and takes longer to set up.
    explicit MariaDbServer(QString database = "shop", QString password = {});
    ~MariaDbServer();
    Q_DISABLE_COPY_MOVE(MariaDbServer)

    QString connectionString() const;
    quint16 port() const { return m_port; }

    /// Ends the server as a crash would.
    void kill();
    /// Starts it again, on the same port and with what was committed.
    void restart();

private:
    QStringList commonOptions() const;
    void createAccounts();
    void writeStartUpScript() const;
    bool start();
    QString log() const;

    QString m_database;
    QString m_password;
    QTemporaryDir m_folder;
    quint16 m_port = 0;
    QProcess m_process;
};

/// A loopback port on which nothing listens.
quint16 unusedPort();

} // namespace velmark::test

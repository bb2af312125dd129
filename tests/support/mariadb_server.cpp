#include "tests/support/mariadb_server.h"

#include "platform/system/error.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QStandardPaths>
#include <QTcpServer>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace velmark::test {

namespace {

constexpr int patienceMs = 120'000;

QString program(const QString& name)
{
    QString path = QStandardPaths::findExecutable(name);
    if (path.isEmpty()) // Only root has these on the search path.
        path = QStandardPaths::findExecutable(name, {"/usr/sbin", "/usr/local/sbin"});
    if (path.isEmpty())
        throw Error(name + " is missing: run scripts/install-packages.sh --test");
    return path;
}

} // namespace

MariaDbServer::MariaDbServer(QString database, QString password)
    : m_database(std::move(database))
    , m_password(std::move(password))
{
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.setStandardOutputFile(m_folder.filePath("log"));
    m_process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
    if (!m_password.isEmpty())
        createAccounts();
    writeStartUpScript();
    QDir(m_folder.path()).mkpath("data/" + m_database);

    // Another test may take the port before the server does.
    for (int attempt = 0; attempt < 5; ++attempt) {
        m_port = unusedPort();
        if (start())
            return;
    }
    throw Error("MariaDB did not start:\n" + log());
}

MariaDbServer::~MariaDbServer()
{
    kill();
}

QString MariaDbServer::connectionString() const
{
    QString text =
        QString("Driver={MariaDB Unicode};Server=127.0.0.1;Port=%1;Database=%2;UID=root").arg(m_port).arg(m_database);
    if (!m_password.isEmpty())
        text += ";PWD={" + QString(m_password).replace('}', "}}") + '}';
    return text;
}

void MariaDbServer::kill()
{
    m_process.kill();
    m_process.waitForFinished(patienceMs);
}

void MariaDbServer::restart()
{
    kill();
    if (!start())
        throw Error("MariaDB did not start again:\n" + log());
}

QStringList MariaDbServer::commonOptions() const
{
    QStringList options{"--no-defaults",
                        "--datadir=" + m_folder.filePath("data"),
                        "--tmpdir=" + m_folder.path(),
                        "--skip-name-resolve",
                        "--debug-no-sync",
                        "--innodb-buffer-pool-size=32M",
                        "--innodb-log-file-size=8M",
                        "--innodb-temp-data-file-path=ibtmp1:4M:autoextend",
                        "--innodb-flush-method=nosync",
                        "--innodb-flush-log-at-trx-commit=2",
                        "--innodb-use-native-aio=0",
                        "--innodb-stats-persistent=0",
                        "--aria-pagecache-buffer-size=4M",
                        "--key-buffer-size=1M"};
    if (geteuid() == 0)
        options.append("--user=root");
    return options;
}

void MariaDbServer::createAccounts()
{
    m_process.start(program("mariadb-install-db"), commonOptions() << "--auth-root-authentication-method=normal"
                                                                   << "--skip-test-db");
    if (!m_process.waitForFinished(patienceMs) || m_process.exitCode() != 0)
        throw Error("MariaDB's accounts could not be set up:\n" + log());
}

void MariaDbServer::writeStartUpScript() const
{
    QFile script(m_folder.filePath("start.sql"));
    script.open(QIODevice::WriteOnly);
    // New data files do not survive a crash until their first checkpoint.
    script.write("SET GLOBAL innodb_log_checkpoint_now = 1;\n");
    if (!m_password.isEmpty())
        script.write("SET PASSWORD FOR root@'127.0.0.1' = PASSWORD('" + m_password.toUtf8().replace('\'', "''")
                     + "');\n");
}

bool MariaDbServer::start()
{
    QStringList options = commonOptions();
    options << "--bind-address=127.0.0.1" << QString("--port=%1").arg(m_port) << "--socket=socket"
            << "--character-set-server=utf8mb4"
            << "--sql-mode="
            << "--max-allowed-packet=64M"
            << "--init-file=" + m_folder.filePath("start.sql");
    if (m_password.isEmpty())
        options << "--skip-grant-tables";
    m_process.start(program("mariadbd"), options);
    if (!m_process.waitForStarted())
        return false;
    const QDeadlineTimer deadline(patienceMs);
    while (!log().contains("ready for connections")) {
        if (m_process.waitForFinished(10))
            return false;
        if (deadline.hasExpired())
            throw Error("MariaDB hangs while starting:\n" + log());
    }
    return true;
}

QString MariaDbServer::log() const
{
    QFile file(m_folder.filePath("log"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

quint16 unusedPort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost))
        throw Error("No loopback port is free: " + probe.errorString());
    return probe.serverPort();
}

} // namespace velmark::test

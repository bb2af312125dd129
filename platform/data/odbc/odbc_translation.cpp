#include "platform/data/odbc/odbc_translation.h"

#include "platform/data/connection_string.h"
#include "platform/data/database_error.h"

#include <QCollator>
#include <QRegularExpression>

#include <algorithm>

namespace velmark::odbc {

namespace {

QRegularExpression pattern(const QString& text)
{
    return QRegularExpression(text, QRegularExpression::CaseInsensitiveOption);
}

/// The value of the first of these synonyms that has one.
QString valueOf(const ConnectionString& source, const QStringList& keys)
{
    for (const QString& key : keys) {
        if (QString value = source.value(key); !value.isEmpty())
            return value;
    }
    return {};
}

bool isOn(const QString& value)
{
    return value.contains(pattern("^(SSPI|true|yes|mandatory|strict)$"));
}

/// Collects the attributes of an ODBC connection string, which knows braces as its only quotes.
class Attributes
{
public:
    void add(const QString& key, QString value)
    {
        static const QRegularExpression needsBraces(R"([;={}]|^\s|\s$)");
        if (value.isEmpty())
            return;
        if (value.contains(needsBraces) || key.compare("Driver", Qt::CaseInsensitive) == 0)
            value = '{' + value.replace('}', "}}") + '}';
        m_text += key + '=' + value + ';';
    }

    void addLogin(const ConnectionString& source)
    {
        add("UID", valueOf(source, {"User ID", "UID", "User"}));
        add("PWD", valueOf(source, {"Password", "PWD"}));
    }

    const QString& text() const { return m_text; }

private:
    QString m_text;
};

void addFreeTdsServer(Attributes& target, const QString& server)
{
    const QString address = server.section(',', 0, 0).remove(pattern("^tcp:")).trimmed();
    const QString port = server.section(',', 1).trimmed();
    const QString instance = address.section('\\', 1);
    QString host = address.section('\\', 0, 0);
    if (host.contains(pattern(R"(^(|\.|\(local\))$)")))
        host = "localhost";
    // A port makes the instance's name needless, and FreeTDS refuses to be given both.
    const bool byInstance = port.isEmpty() && !instance.isEmpty();
    target.add("Server", byInstance ? host + '\\' + instance : host);
    if (!byInstance)
        target.add("Port", port.isEmpty() ? "1433" : port);
}

void addSqlServer(Attributes& target, const ConnectionString& source, const QString& driver)
{
    const QString server = valueOf(source, {"Data Source", "Server", "Address"});
    const bool encrypted = isOn(valueOf(source, {"Use Encryption for Data", "Encrypt"}));
    if (driver.contains(pattern("FreeTDS"))) {
        addFreeTdsServer(target, server);
        target.add("ClientCharset", "UTF-8");
        if (encrypted)
            target.add("Encryption", "require");
    } else {
        target.add("Server", server.isEmpty() ? "(local)" : server);
        // Spelt out, because the drivers differ in their default and the providers' is "no".
        target.add("Encrypt", encrypted ? "yes" : "no");
        if (isOn(valueOf(source, {"Trust Server Certificate", "TrustServerCertificate"})))
            target.add("TrustServerCertificate", "yes");
    }
    target.add("Database", valueOf(source, {"Initial Catalog", "Database"}));
    target.add("APP", source.value("Application Name"));
    if (isOn(valueOf(source, {"Integrated Security", "Trusted_Connection"})))
        target.add("Trusted_Connection", "yes");
    else
        target.addLogin(source);
}

void addMySql(Attributes& target, const ConnectionString& source, const QString&)
{
    // "Data Source" is the database, unless that is named otherwise; then it is the server.
    const QString database = valueOf(source, {"Initial Catalog", "Database"});
    const QString dataSource = source.value("Data Source");
    QString server = valueOf(source, {"Location", "Server"});
    if (server.isEmpty())
        server = database.isEmpty() || dataSource.isEmpty() ? "localhost" : dataSource;
    target.add("Server", server);
    target.add("Port", source.value("Port"));
    target.add("Database", database.isEmpty() ? dataSource : database);
    target.addLogin(source);
}

void addPervasive(Attributes& target, const ConnectionString& source, const QString&)
{
    target.add("ServerName", source.value("Location"));
    target.add("DBQ", source.value("Data Source"));
    target.addLogin(source);
}

/// OLE DB providers and the ODBC drivers that reach the same engine.
struct Family
{
    const char* providers;
    /// Patterns of names, the best first.
    QStringList drivers;
    const char* toInstall;
    void (*addAttributes)(Attributes& target, const ConnectionString& source, const QString& driver);
};

const Family* familyOf(const QString& provider)
{
    static const Family families[] = {
        {"^(SQLOLEDB|SQLNCLI|MSOLEDBSQL)",
         {"^ODBC Driver .* for SQL Server$", "^SQL (Server )?Native Client", "^SQL Server$", "FreeTDS"},
         "Microsoft's ODBC Driver for SQL Server, or FreeTDS (package tdsodbc)",
         addSqlServer},
        {"MySQL|MariaDB",
         {"(MariaDB|MySQL).*Unicode", "MariaDB|MySQL"},
         "the MariaDB or MySQL ODBC connector (package odbc-mariadb)",
         addMySql},
        {"Pervasive|^PSQL|^Zen",
         {"(Pervasive|PSQL|Zen).*Unicode", "(Pervasive|PSQL|Zen) ODBC (Client )?Interface"},
         "the Pervasive PSQL client with its ODBC interface",
         addPervasive},
    };
    const auto found = std::ranges::find_if(
        families, [&](const Family& family) { return provider.contains(pattern(family.providers)); });
    return found == std::end(families) ? nullptr : found;
}

QString bestDriver(const Family& family, const QStringList& installed)
{
    QCollator byVersion(QLocale::English);
    byVersion.setNumericMode(true);
    for (const QString& names : family.drivers) {
        if (const QStringList fitting = installed.filter(pattern(names)); !fitting.isEmpty())
            return *std::max_element(fitting.begin(), fitting.end(), byVersion);
    }
    return {};
}

/// A string of the OLE DB provider for ODBC: its own few keys are renamed, and the rest is the driver's.
QString unwrapped(const ConnectionString& source)
{
    static const QRegularExpression ownKeys =
        pattern("^(Provider|Persist Security Info|Extended Properties|Data Source|Initial Catalog|User ID|UID|User|"
                "Password|PWD|Mode|Connect Timeout|Locale Identifier)$");

    const QString extended = source.value("Extended Properties");
    Attributes target;
    if (valueOf(ConnectionString(extended), {"DSN", "Driver"}).isEmpty())
        target.add("DSN", source.value("Data Source"));
    for (const auto& [key, value] : source.pairs()) {
        if (!key.contains(ownKeys))
            target.add(key, value);
    }
    target.add("Database", source.value("Initial Catalog"));
    target.addLogin(source);
    return extended.isEmpty() || extended.endsWith(';') ? extended + target.text() : extended + ';' + target.text();
}

[[noreturn]] void refuse(const QString& message)
{
    throw DatabaseError(DatabaseError::Kind::Other, message);
}

QString checked(const QString& odbcString, const QStringList& installed)
{
    const ConnectionString parsed(odbcString);
    const QString driver = parsed.value("Driver");
    if (driver.isEmpty() && valueOf(parsed, {"DSN", "FileDSN"}).isEmpty())
        refuse("The connection string names no provider, ODBC driver or data source.");
    const bool isLibrary = driver.contains(pattern(R"([/\\]|\.(so|dll)\b)"));
    if (!driver.isEmpty() && !isLibrary && !installed.contains(driver, Qt::CaseInsensitive)) {
        refuse(QString("The ODBC driver \"%1\" is not installed. Install it, or use one that is: %2.")
                   .arg(driver, installed.isEmpty() ? "there is none" : installed.join(", ")));
    }
    return odbcString;
}

} // namespace

QString translate(const QString& connectionString, const QStringList& installedDrivers)
{
    const ConnectionString source(connectionString);
    const QString provider = source.value("Provider");
    if (provider.isEmpty() && !valueOf(source, {"DSN", "Driver", "FileDSN"}).isEmpty())
        return checked(connectionString, installedDrivers);
    if (provider.isEmpty() || provider.startsWith("MSDASQL", Qt::CaseInsensitive))
        return checked(unwrapped(source), installedDrivers);

    const Family* family = familyOf(provider);
    const QString driver = family ? bestDriver(*family, installedDrivers) : QString();
    if (driver.isEmpty()) {
        refuse(QString("There is no driver for the provider \"%1\". Install %2.")
                   .arg(provider, family ? family->toInstall
                                         : "the database's ODBC driver and connect with \"Driver=\" or \"DSN=\""));
    }
    Attributes target;
    target.add("Driver", driver);
    family->addAttributes(target, source, driver);
    return target.text();
}

} // namespace velmark::odbc

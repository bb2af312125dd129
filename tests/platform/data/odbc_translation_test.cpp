#include "platform/data/odbc/odbc_translation.h"

#include "tests/platform/data/failure.h"

namespace velmark::test {

namespace {

const QStringList onLinux{"FreeTDS", "MariaDB Unicode"};
const QStringList onWindows{"SQL Server",
                            "ODBC Driver 18 for SQL Server",
                            "ODBC Driver 11 for SQL Server",
                            "SQL Server Native Client 11.0",
                            "Pervasive ODBC Interface",
                            "MySQL ODBC 8.0 ANSI Driver",
                            "MySQL ODBC 8.0 Unicode Driver"};

TEST(OdbcTranslation, ProvidersGoToTheBestInstalledDriver)
{
    const std::tuple<QString, QStringList, QString> cases[] = {
        {R"(Provider=SQLOLEDB.1;Initial Catalog=RMS;Password="a;b}""c";Persist Security Info=True;User ID=sa;)"
         "Data Source=tcp:till, 1500",
         onLinux, R"(Driver={FreeTDS};Server=till;Port=1500;ClientCharset=UTF-8;Database=RMS;UID=sa;PWD={a;b}}"c};)"},
        {R"(provider=sqlncli10.1;Integrated Security=SSPI;User ID=left;Data Source=.\EXPRESS)", onLinux,
         R"(Driver={FreeTDS};Server=localhost\EXPRESS;ClientCharset=UTF-8;Trusted_Connection=yes;)"},
        {R"(Provider=SQLOLEDB;Data Source=till\POS;User ID=sa;Use Encryption for Data=True)", onWindows,
         R"(Driver={ODBC Driver 18 for SQL Server};Server=till\POS;Encrypt=yes;UID=sa;)"},
        {"Provider=PervasiveOLEDB.11.0;Data Source=STORE;Location=office", onWindows,
         "Driver={Pervasive ODBC Interface};ServerName=office;DBQ=STORE;"},
        {"Provider=MySQLProv;Data Source=shop;Location=office;User ID=pos", onWindows,
         "Driver={MySQL ODBC 8.0 Unicode Driver};Server=office;Database=shop;UID=pos;"},
        {"Provider=MSDASQL.1;Password=p;User ID=u;Data Source=UnifyPOS;defaultSchema=pub",
         {},
         "DSN=UnifyPOS;defaultSchema=pub;UID=u;PWD=p;"},
        {R"(Provider=MSDASQL.1;Data Source=x;Extended Properties="DSN=shop;OPTION=3")", {}, "DSN=shop;OPTION=3;"},
        {"DRIVER={mariadb unicode}; Server=x;PWD={a;b}", onLinux, "DRIVER={mariadb unicode}; Server=x;PWD={a;b}"},
    };
    for (const auto& [source, installed, expected] : cases)
        EXPECT_EQ(odbc::translate(source, installed), expected);
}

TEST(OdbcTranslation, AMissingDriverSaysWhatToInstall)
{
    const std::pair<QString, std::string> cases[] = {
        {"Provider=SQLOLEDB.1;Data Source=till", "tdsodbc"},
        {"Provider=PervasiveOLEDB;Data Source=STORE", "Pervasive PSQL client"},
        {"Provider=Abacus.1;Data Source=x", "Abacus.1"},
        {"Driver={Abacus 2};Server=x", "\"Abacus 2\" is not installed"},
        {"nonsense", "names no provider"},
    };
    for (const auto& entry : cases)
        EXPECT_THAT([&] { odbc::translate(entry.first, {"MariaDB Unicode"}); }, failsAs(Kind::Other, entry.second));
}

} // namespace

} // namespace velmark::test

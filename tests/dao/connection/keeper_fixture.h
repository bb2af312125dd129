#pragma once

#include "dao/connection/briskdbwizard.h"
#include "platform/data/connection_string.h"
#include "platform/data/sqlite_driver.h"
#include "tests/support/sandbox.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/widgets.h"

namespace velmark::test {

/// A connection keeper on an empty machine. The SQL Server "pos" is played by a SQLite file; no other answers.
class KeeperFixture : public testing::Test
{
protected:
    KeeperFixture()
    {
        files::write(serverFile, {});
        connection.setDriverFactory([this](const QString& text) {
            attempts << text;
            if (!text.startsWith("Provider=SQLOLEDB") && !text.startsWith("Provider=SQLNCLI"))
                return openDriver(text);
            if (ConnectionString(text).value("Data Source") != "pos")
                throw DatabaseError(DatabaseError::Kind::ConnectionLost, "No answer from " + text);
            return openSqliteDriver(serverFile);
        });
        keeper.setAppname("Shop");
        keeper.setOnLogMessage([this](const QString& line) { trace += line + '\n'; });
    }

    static QString sqlite(const QString& path)
    {
        return "Provider=SQLite;Data Source=" + ConnectionString::quoted(path);
    }
    QString rawStored() const { return storage.value("Database").toString(); }
    QString stored() const { return keeper.Storage_ReadString("Database"); }

    Sandbox sandbox;
    ScriptedPrompter user;
    QString serverFile = sandbox.path("server.sqlite");
    RegistryKey storage{RegistryRoot::CurrentUser, "Software\\Brisklane Limited\\Shop"};
    QStringList attempts;
    QString trace;
    TBriskDBConnection connection;
    TBriskDBWizard keeper{connection, nullptr};
};

} // namespace velmark::test

#pragma once

#include "dao/unit_sync_dao_base.h"
#include "platform/system/switches.h"
#include "tests/support/printing.h"
#include "tests/support/recording_server.h"
#include "tests/support/sandbox.h"

#include <gmock/gmock.h>

namespace velmark::test {

inline const QString sqlServer = "Provider=SQLOLEDB.1;Data Source=till;Initial Catalog=";
inline const QString pervasive = "Provider=PervasiveOLEDB;Initial Catalog=Shop";
inline const QStringList navisionTables = {"NAV App Tenant App"};
inline const QStringList creTables = {"Inventory_Reference", "Inventory_Image"};
inline const QStringList lsOneTables = {"LSHFLOORLAYOUT", "KITCHENDISPLAYLOG"};
inline const QStringList systemFiveTables = {"Setup", "Master", "Inventry", "Account"};

MATCHER_P(Has, text, "holds " + testing::PrintToString(QString(text)))
{
    return arg.contains(text);
}

/// A facade as the main window sets it up, with its debug log switched on.
class DaoTest : public testing::Test
{
protected:
    DaoTest() { dao.AutoInitialize = true; }

    void connectTo(const QString& connectionString)
    {
        connection.close();
        connection.setConnectionString(connectionString);
        connection.open();
        dao.reconfigure(connection);
    }

    /// Connects to the recording server, which then has these tables.
    void connectToStandIn(const QString& connectionString, const QStringList& tables = {})
    {
        server.tables = tables;
        server.connect(connection, connectionString);
        dao.reconfigure(connection);
    }

    /// What the program does after every connection. The recording server then knows only these statements.
    bool start()
    {
        server.sent.clear();
        dao.reconfigure(connection);
        return dao.CreateSyncDatabaseTables({}, {}, false, false);
    }

    QString debugLog() const
    {
        QFile file(sandbox.path("debug.log"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    Sandbox sandbox;
    RecordingServer server;
    Connection connection;
    QStringList progress;
    QStringList errors;
    TblAppDebugger debugger = openDebugLog();
    TBriskSyncDAOBase dao{
        [this](const QString& line, const QColor& colour) { (colour == Qt::red ? errors : progress).append(line); },
        debugger};

private:
    TblAppDebugger openDebugLog() const
    {
        switches::setArguments({"-debug"});
        const auto restore = qScopeGuard([] { switches::setArguments({}); });
        return {"Test", sandbox.path("debug.log"), true};
    }
};

} // namespace velmark::test

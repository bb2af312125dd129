#pragma once

#include "dao/connection/briskdbwizard.h"
#include "platform/data/dataset.h"

#include <QDomElement>

namespace velmark {

class AppContext;
class ColumnCatalog;
class Navigation;

/// Gets the program connected, prepares the database after every connection, and repairs a broken one.
///
/// Edits that are pending in the item dataset outlast the connection, and are only ever written to the database that
/// they were read from.
class ConnectionLifecycle : public QObject
{
    Q_OBJECT

public:
    ConnectionLifecycle(AppContext& context, DataSet& items, ColumnCatalog& catalog, Navigation& navigation,
                        QWidget* window);

    /// Connects with the stored string, or runs the set-up.
    void start();
    /// Shows the database set-up window.
    void ConfigureDatabase();
    /// False when the connection was broken: the caller abandons its step, since reconnecting loads the list itself.
    bool DBConnectionIsWorking();

signals:
    /// The database is ready for the item list.
    void connected();
    void disconnected();
    /// The program cannot go on.
    void terminated();

private:
    void DBConnectionAfterConnect();
    void DBConnectionAfterDisconnect();
    bool settlePendingEdits();
    void setUpDatabase();
    bool loadNavigation();
    void runEditionCommands();
    void copyIntoAttributes(const QString& query);
    void EnsureCREAdditionalInfoRows();
    void giveUp();

    AppContext& m_context;
    DataSet& m_items;
    ColumnCatalog& m_catalog;
    Navigation& m_navigation;
    QWidget* m_window;
    TBriskDBWizard m_keeper;
    /// The connection string, without its password, of the database that the items were read from.
    QString m_database;
    bool m_initialising = false;
};

} // namespace velmark

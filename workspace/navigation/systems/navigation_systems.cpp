#include "workspace/navigation/systems/navigation_systems.h"

#include "workspace/edition/app_context.h"
#include "workspace/navigation/navigation.h"

namespace velmark {

NavigationSystems::NavigationSystems(AppContext& context, Navigation& navigation)
    : m_context(context)
    , m_navigation(navigation)
{}

void NavigationSystems::create(const QString& name)
{
    rediscover();
    if (m_navigation.NavigationSystemList().contains(name, Qt::CaseInsensitive))
        throw Error("a navigation system of this name already exists");

    TBriskSyncDAOBase& dao = m_context.DAO;
    QStringList newTables = tablesOf(name);
    newTables.removeIf([&](const QString& table) { return dao.tableExists(table); });
    try {
        makeTables(name);
    } catch (const Error&) {
        // A department table left behind would pass for a whole system from now on.
        for (const QString& table : std::as_const(newTables)) {
            if (dao.tableExists(table))
                dao.DropTable(table);
        }
        throw;
    }

    rediscover();
    if (!m_navigation.NavigationSystemList().contains(name, Qt::CaseInsensitive))
        throw Error("its department table is not named as this edition expects");
}

/// Ends by reading every table and column, since a plugin only logs the statements that fail.
void NavigationSystems::makeTables(const QString& name)
{
    TBriskSyncDAOBase& dao = m_context.DAO;
    const QStringList tables = tablesOf(name);
    const bool made = dao.CreateProductNavigationTables(name);
    if (!made && std::ranges::none_of(tables, [&](const QString& table) { return dao.tableExists(table); }))
        throw Error("this feature is not supported in this edition of VEL");

    const auto read = [&](const QString& columns, const QString& table) {
        m_context.connection.scalar(QString("SELECT %1 FROM %2 WHERE 1=0").arg(columns, dao.escapeTableName(table)));
    };
    for (const QString& table : tables)
        read("*", table);
    for (const NavLevel level : {NavLevel::Department, NavLevel::Category}) {
        const QString key =
            ApplyNavSystemToNavField(m_navigation.GetNavFieldRecord(level, NavType::Web), name).ForeignKey;
        read(dao.escapeColumnName(key), m_context.config().PrimaryTable);
    }
}

bool NavigationSystems::remove(const QString& name)
{
    const QString table =
        TransformWebNavObjectName(m_navigation.GetNavFieldRecord(NavLevel::Department, NavType::Web).SourceTable, name);
    const bool renamed =
        m_context.DAO.RenameTable(table, table + "Deleted" + QDateTime::currentDateTime().toString("yyyyMMddHHmmss"));
    m_navigation.loadNavigationSystemList();
    return renamed;
}

QStringList NavigationSystems::tablesOf(const QString& name) const
{
    QStringList tables{m_navigation.productNavigationTable(name)};
    for (const NavLevel level : {NavLevel::Department, NavLevel::Category})
        tables.append(ApplyNavSystemToNavField(m_navigation.GetNavFieldRecord(level, NavType::Web), name).SourceTable);
    return tables;
}

void NavigationSystems::rediscover()
{
    m_context.DAO.reloadTables();
    m_navigation.loadNavigationSystemList();
}

} // namespace velmark

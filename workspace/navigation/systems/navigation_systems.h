#pragma once

#include <QString>

namespace velmark {

class AppContext;
class Navigation;

/// Makes and removes the tables of further navigation systems. It leaves the choice of the system in use alone.
class NavigationSystems
{
public:
    NavigationSystems(AppContext& context, Navigation& navigation);

    /// Throws, with the reason, unless the system is new and all its tables and columns exist afterwards.
    void create(const QString& name);
    /// Renames the system's department table aside, by which it is no longer found. False when that fails.
    bool remove(const QString& name);

private:
    QStringList tablesOf(const QString& name) const;
    void makeTables(const QString& name);
    void rediscover();

    AppContext& m_context;
    Navigation& m_navigation;
};

} // namespace velmark

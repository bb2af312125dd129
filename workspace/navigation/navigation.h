#pragma once

#include "workspace/navigation/navigation_names.h"
#include "workspace/navigation/unit_datamodule.h"

#include <map>

namespace velmark {

class AppContext;

/// The navigation systems of the database, and the one that is in use.
class Navigation : public QObject
{
    Q_OBJECT

public:
    /// Starts with the system that was in use last time.
    explicit Navigation(AppContext& context);

    /// Throws when the edition lacks one of the four definitions.
    void loadNavFields();
    /// Finds the systems among the database's tables.
    void loadNavigationSystemList();
    /// Sorted, with "Native" and "Web".
    const QStringList& NavigationSystemList() const { return m_systems; }

    const QString& NavigationSystemName() const { return m_systemName; }
    /// Takes the system into use, or the default one when there is none such. The item list must be reloaded after.
    void SelectNavigationSystem(const QString& name);
    QString DefaultNavigationSystemName() const;
    bool webNavEnabled() const { return m_systemName != nativeNavigationName; }
    void saveSelection();

    /// As configured; no system's name is applied.
    const TNavFieldRecord& GetNavFieldRecord(NavLevel level, NavType type) const;
    const TNavFieldRecord& getActiveNavField(NavLevel level) const;
    bool SupportsCategoryNav() const { return m_activeCategory.TableEnabled; }
    /// The table of the supplementary associations: of the system in use, and of any that is built like the web's.
    QString GetNavTableName() const;
    QString productNavigationTable(const QString& systemName) const;

    TdmMain& lists() { return m_lists; }
    const TdmMain& lists() const { return m_lists; }
    /// Points the lists at the system in use and opens them.
    void configureItemNavigation();
    /// Reads the departments and the names of the categories afresh; failures are traced.
    void openLists();
    QString buildCategoryFilterClause(const QString& departmentId) const;
    void configureCategoryListFilter(const QString& departmentId);

    /// The "ID" and "Name" query for a filter on this column; empty when the column has no list.
    QString GetFilterLookupQuery(const QString& fieldName) const;

signals:
    /// The list of systems, or the one in use, is another.
    void changed();

private:
    QString BuildNavLookupQuery(const QString& fieldName, const TNavFieldRecord& department,
                                const TNavFieldRecord& category, bool categoryNameOnly) const;
    TNavFieldRecord recordInUse(NavLevel level, NavType type) const;
    QString knownName(const QString& name) const;
    QString listQuery(const TNavFieldRecord& record, const QString& alias) const;
    QString categoryListQuery() const;
    void openList(DataSet& list, const QString& preparing, const QString& failed);

    AppContext& m_context;
    TdmMain m_lists;
    QStringList m_systems{nativeNavigationName, webNavigationName};
    QString m_systemName;
    std::map<std::pair<NavLevel, NavType>, TNavFieldRecord> m_configured;
    TNavFieldRecord m_activeDepartment;
    TNavFieldRecord m_activeCategory;
};

} // namespace velmark

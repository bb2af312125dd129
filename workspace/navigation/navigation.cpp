#include "workspace/navigation/navigation.h"

#include "platform/data/values.h"
#include "platform/system/names.h"
#include "workspace/edition/app_context.h"
#include "workspace/edition/edition_in_use.h"

namespace velmark {

namespace {

QString tableFilterOf(const TNavFieldRecord& record)
{
    return record.TableFilter == "0" ? QString() : record.TableFilter;
}

QString storedSystemName(AppContext& context)
{
    SettingsStore& store = context.settings.registry();
    if (!store.valueExists("Settings", "UseWebNavigation"))
        return store.readString("Settings", "NavigationSystemName", nativeNavigationName);

    const QString name =
        store.readBool("Settings", "UseWebNavigation", false) ? webNavigationName : nativeNavigationName;
    try {
        store.writeString("Settings", "NavigationSystemName", name);
        store.deleteKey("Settings", "UseWebNavigation");
    } catch (const Error& failure) {
        context.log.develErrorElseDebugLog("ERROR DURING INIT: " + failure.message());
    }
    return name;
}

} // namespace

Navigation::Navigation(AppContext& context)
    : m_context(context)
    , m_lists(context.connection)
    , m_systemName(NormalizeNavCaption(storedSystemName(context)))
{
    // A further system keeps its name until the database can tell whether it still exists.
    if (IsDefaultNavigationSystemName(m_systemName))
        m_systemName = knownName(m_systemName);
}

void Navigation::loadNavFields()
{
    for (const NavType type : {NavType::Native, NavType::Web}) {
        for (const NavLevel level : {NavLevel::Department, NavLevel::Category})
            m_configured[{level, type}] = m_context.edition.LoadNavFieldConfig(level, type);
    }
}

void Navigation::loadNavigationSystemList()
{
    m_systems = QStringList{nativeNavigationName, webNavigationName};
    m_context.DebugLog("Starting NavigationSystemList discovery");
    try {
        const auto pattern =
            getNavigationSystemObjectPattern(GetNavFieldRecord(NavLevel::Department, NavType::Web).SourceTable);
        // Unify's native departments are in a table whose name fits the pattern.
        const QString nativeTable = GetNavFieldRecord(NavLevel::Department, NavType::Native).SourceTable;
        for (const QString& table : m_context.DAO.TableList()) {
            const QString name = navigationSystemOfTable(pattern, table);
            if (IsDefaultNavigationSystemName(name) || m_systems.contains(name, Qt::CaseInsensitive)
                || names::same(table, nativeTable))
                continue;
            m_context.DebugLog("Detected navigation profile: " + name);
            m_systems.append(name);
        }
        m_systems.sort(Qt::CaseInsensitive);
        m_context.DebugLog("Finished NavigationSystemList discovery");
    } catch (const Error&) {
        m_context.DebugLog("ERROR: Failed to obtain pattern for navigation system!");
    }
    emit changed();
}

QString Navigation::DefaultNavigationSystemName() const
{
    return m_context.traits().nativeNavigation ? nativeNavigationName : webNavigationName;
}

QString Navigation::knownName(const QString& name) const
{
    const QString wanted = NormalizeNavCaption(name);
    for (const QString& system : m_systems) {
        if (system != nativeNavigationName && names::same(system, wanted))
            return system;
    }
    return DefaultNavigationSystemName();
}

void Navigation::SelectNavigationSystem(const QString& name)
{
    m_systemName = knownName(name);
    if (m_context.connection.isOpen())
        configureItemNavigation();
    else
        emit changed();
}

void Navigation::saveSelection()
{
    m_context.settings.registry().writeString("Settings", "NavigationSystemName", m_systemName);
}

const TNavFieldRecord& Navigation::GetNavFieldRecord(NavLevel level, NavType type) const
{
    static const TNavFieldRecord notLoaded;
    const auto found = m_configured.find({level, type});
    return found == m_configured.end() ? notLoaded : found->second;
}

const TNavFieldRecord& Navigation::getActiveNavField(NavLevel level) const
{
    return level == NavLevel::Department ? m_activeDepartment : m_activeCategory;
}

QString Navigation::GetNavTableName() const
{
    return webNavEnabled() ? productNavigationTable(m_systemName)
                           : m_context.DAO.getTableName("Brisklane_ProductNavigation");
}

QString Navigation::productNavigationTable(const QString& systemName) const
{
    return TransformWebNavObjectName(m_context.DAO.getTableName("Brisklane_WebProductNavigation"), systemName);
}

TNavFieldRecord Navigation::recordInUse(NavLevel level, NavType type) const
{
    const TNavFieldRecord& record = GetNavFieldRecord(level, type);
    return type == NavType::Web ? ApplyNavSystemToNavField(record, m_systemName) : record;
}

void Navigation::configureItemNavigation()
{
    m_systemName = knownName(m_systemName);
    const NavType type = webNavEnabled() ? NavType::Web : NavType::Native;
    m_activeDepartment = recordInUse(NavLevel::Department, type);
    m_activeCategory = recordInUse(NavLevel::Category, type);
    m_lists.configure(m_activeDepartment, m_activeCategory);
    emit changed();

    const auto define = [this](DataSet& list, const QString& name, const QString& query, const QString& filter) {
        list.setCommandText(query);
        list.setFilter(filter);
        m_context.DebugLog(name + ".CommandText: " + query);
        m_context.log.DebugFile("VEL_" + name + ".sql", query, "With Filter Text: " + filter);
    };
    define(m_lists.qryDepartments, "qryDepartments", listQuery(m_activeDepartment, "D"),
           tableFilterOf(m_activeDepartment));
    define(m_lists.qryCategories, "qryCategories", listQuery(m_activeCategory, "C"), tableFilterOf(m_activeCategory));
    define(m_lists.qryCategoryList, "qryCategoryList", categoryListQuery(), {});
    try {
        m_lists.qryDepartments.open();
        if (SupportsCategoryNav()) {
            m_lists.qryCategories.open();
            m_lists.qryCategoryList.open();
        }
    } catch (const Error& failure) {
        m_context.DebugLog("ERROR: Hit exception during configureItemNavigation: " + failure.message());
    }
}

QString Navigation::listQuery(const TNavFieldRecord& record, const QString& alias) const
{
    if (!record.CommandText.isEmpty())
        return m_context.edition.TransformFieldTokens(record.CommandText);
    return QString("SELECT %1.* FROM %2 %1").arg(alias, record.SourceTable);
}

QString Navigation::categoryListQuery() const
{
    for (const QString& name : {"Nav" + m_activeCategory.ForeignKey, m_activeCategory.ForeignKey}) {
        if (QString query = BuildNavLookupQuery(name, m_activeDepartment, m_activeCategory, true); !query.isEmpty())
            return query;
    }
    return QString("SELECT C.* FROM %1 C ORDER BY C.%2")
        .arg(m_activeCategory.SourceTable, m_activeCategory.SourceFieldName);
}

void Navigation::openLists()
{
    openList(m_lists.qryDepartments,
             "Preparing to open department list: ", "ERROR! Failed to open department dataset: ");
    if (m_lists.qryDepartments.isOpen())
        m_context.DebugLog("Department list opened successfully");
    if (!SupportsCategoryNav()) {
        m_context.DebugLog("Skipping opening of category list - epos system/configuration doesn't support it");
        return;
    }
    openList(m_lists.qryCategoryList,
             "Preparing to open category list: ", "ERROR! Failed to open category list dataset: ");
    // So that the next drop-down reads the categories afresh too.
    m_lists.qryCategories.close();
}

void Navigation::openList(DataSet& list, const QString& preparing, const QString& failed)
{
    m_context.DebugLog(preparing + list.commandText());
    try {
        list.requery();
    } catch (const Error& failure) {
        m_context.log.develErrorElseDebugLog(failed + failure.message());
    }
}

QString Navigation::buildCategoryFilterClause(const QString& departmentId) const
{
    QStringList conditions;
    if (!m_activeCategory.DepartmentFK.isEmpty()) {
        // The dataset reads this clause, not the database, so the text is quoted in the dataset's way.
        const QString literal = m_activeDepartment.hasTextKey()
                                    ? '\'' + QString(departmentId).replace("'", "''") + '\''
                                    : QString::number(values::parseInteger(departmentId).value_or(0));
        conditions.append(m_activeCategory.DepartmentFK + '=' + literal);
    }
    if (const QString filter = tableFilterOf(m_activeCategory); !filter.isEmpty())
        conditions.append(filter.contains(" OR ", Qt::CaseInsensitive) ? '(' + filter + ')' : filter);
    return conditions.join(" AND ");
}

void Navigation::configureCategoryListFilter(const QString& departmentId)
{
    DataSet& categories = m_lists.qryCategories;
    if (const QString clause = buildCategoryFilterClause(departmentId); categories.filter() != clause)
        categories.setFilter(clause);
    categories.open();
}

QString Navigation::GetFilterLookupQuery(const QString& fieldName) const
{
    for (const NavType type : {NavType::Native, NavType::Web}) {
        QString query = BuildNavLookupQuery(fieldName, recordInUse(NavLevel::Department, type),
                                            recordInUse(NavLevel::Category, type), false);
        if (!query.isEmpty())
            return query;
    }
    return {};
}

QString Navigation::BuildNavLookupQuery(const QString& fieldName, const TNavFieldRecord& department,
                                        const TNavFieldRecord& category, bool categoryNameOnly) const
{
    if (const QString configured = m_context.edition.lookupQuery(fieldName); !configured.isEmpty())
        return m_context.edition.TransformFieldTokens(configured);

    const bool isCategory = names::same(fieldName, category.ForeignKey);
    if (isCategory && category.TableEnabled) {
        const QString own = "C." + category.SourceFieldName;
        const QString name =
            categoryNameOnly ? own : m_context.DAO.concatenate({"D." + department.SourceFieldName, "' - '", own});
        return QString("SELECT C.%1 as ID,%2 as Name FROM %3 C INNER JOIN %4 D ON C.%5=D.%6 ORDER BY Name")
            .arg(category.SourceFieldID, name, category.SourceTable, department.SourceTable, department.DepartmentFK,
                 department.SourceFieldID);
    }
    if (isCategory || names::same(fieldName, department.ForeignKey)) {
        return QString("SELECT %1 as ID,%2 as Name FROM %3 ORDER BY %2")
            .arg(department.SourceFieldID, department.SourceFieldName, department.SourceTable);
    }
    if (names::same(fieldName, "SupplierID"))
        return "SELECT ID,SupplierName as Name FROM Supplier ORDER BY SupplierName";
    return {};
}

} // namespace velmark
